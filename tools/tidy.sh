#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy over the project's sources with the committed configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh tidy
cmake -S . -B build-tidy -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DORVANDEL_BENCH=OFF >/dev/null
cmake --build build-tidy --parallel "$(nproc)" >/dev/null   # generated moc files
# The project's own source folders, from the checkout's top: not the tests' folders of the same
# names, nor the generated files of the build.
run-clang-tidy-14 -p build-tidy -quiet \
    "^$(pwd)/(item|framework|views|dialogs|app|res|cli|record|names|game)/" "$@"

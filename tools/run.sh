#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the editor and starts it, with the item files given as arguments. Installs only what
# building and running it needs: tests and benchmarks are off in this build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANDEL_GUI=ON -DORVANDEL_TESTS=OFF \
      -DORVANDEL_BENCH=OFF -DORVANDEL_SANITIZE=OFF -DORVANDEL_FUZZ=OFF
cmake --build build-run --parallel "$(nproc)" --target orvandel
exec build-run/app/orvandel "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: the normal build, the Debian package and its checks, the same tests
# under ASan and UBSan (Clang), and short fuzz runs of the item reader, orvandel-cli's import and
# the game-data readers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANDEL_GUI=ON -DORVANDEL_TESTS=ON \
      -DORVANDEL_BENCH=ON -DORVANDEL_SANITIZE=OFF -DORVANDEL_FUZZ=OFF
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

tools/check-package.sh   # builds the package with tools/package.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
      -DORVANDEL_SANITIZE=ON -DORVANDEL_BENCH=OFF
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DORVANDEL_GUI=OFF -DORVANDEL_TESTS=OFF -DORVANDEL_BENCH=OFF -DORVANDEL_FUZZ=ON
cmake --build build-fuzz --parallel "$jobs"
fuzz/run.sh build-fuzz 60

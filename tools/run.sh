#!/usr/bin/env bash
# Builds the editor and starts it, with the item files given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANDEL_TESTS=OFF -DORVANDEL_BENCH=OFF
cmake --build build --parallel "$(nproc)" --target orvandel
exec build/app/orvandel "$@"

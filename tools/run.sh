#!/usr/bin/env bash
# Builds the editor and starts it, with the item files given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANDEL_GUI=ON -DORVANDEL_SANITIZE=OFF
cmake --build build --parallel "$(nproc)" --target orvandel
exec build/app/orvandel "$@"

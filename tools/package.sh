#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package orvandel_<version>_<arch>.deb from a Release build in build-package/
# (with Debian's hardening flags) and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DORVANDEL_GUI=ON -DORVANDEL_TESTS=OFF \
      -DORVANDEL_BENCH=OFF -DORVANDEL_SANITIZE=OFF -DORVANDEL_FUZZ=OFF \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build build-package --parallel "$(nproc)" --target package >&2
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build-package/CPackConfig.cmake)
echo "$PWD/build-package/orvandel_${version}_$(dpkg --print-architecture).deb"

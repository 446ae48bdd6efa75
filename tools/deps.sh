#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages a task needs, when they are missing:
#   tools/deps.sh        everything the build, the tests, the package checks and the fuzzers need
#   tools/deps.sh run    only what building and running the editor and orvandel-cli needs
#   tools/deps.sh tidy   everything, and clang-tidy for tools/tidy.sh
set -euo pipefail
run_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libx11-dev
              nlohmann-json3-dev libcli11-dev zlib1g-dev libacl1-dev fonts-dejavu-core)
test_packages=(clang-14 libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xauth dpkg-dev file
               help2man bash-completion lintian desktop-file-utils appstream poppler-utils
               dbus-daemon at-spi2-core zsh fish)
case "${1:-all}" in
run) packages=("${run_packages[@]}") ;;
all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
tidy) packages=("${run_packages[@]}" "${test_packages[@]}" clang-tidy-14) ;;
*) echo "usage: tools/deps.sh [run|all|tidy]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

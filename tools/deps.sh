#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when they are missing.
set -euo pipefail
packages=(build-essential cmake clang-14 libclang-rt-14-dev qt6-base-dev libgl-dev libx11-dev
          libgtest-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev zlib1g-dev xvfb xauth
          fonts-dejavu-core dpkg-dev file help2man bash-completion lintian desktop-file-utils
          appstream poppler-utils dbus-daemon at-spi2-core libacl1-dev pkg-config)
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

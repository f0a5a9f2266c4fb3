#!/usr/bin/env bash
# Installs the Debian packages the build needs; packages already present are left alone.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config dpkg-dev
  clang libclang-rt-14-dev llvm
  clang-16 libc++-16-dev libc++abi-16-dev googletest
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles2-mesa-dev libegl1-mesa-dev libgl1-mesa-dri
  libstb-dev nlohmann-json3-dev libsqlite3-dev
  libglm-dev libtinygltf-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  python3 python3-matplotlib
  xvfb
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

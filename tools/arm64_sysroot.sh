#!/usr/bin/env bash
# Makes the arm64 sysroot the cross build compiles against and qemu-user runs in: Debian's
# arm64 development packages (and what they depend on) unpacked into a folder.
# Usage: tools/arm64_sysroot.sh [FOLDER]   (default build-arm64/sysroot)
#
# Why a folder and not multiarch: installing the ':arm64' -dev packages beside the native ones
# makes apt upgrade the native C library and remove native packages whose arm64 twins conflict
# (libjack-dev for SDL2_mixer's MIDI), and this machine's native build must keep working. The
# folder is made by apt as an unprivileged download (its own lists, cache and an empty package
# state, so the machine's apt state is never touched) and dpkg-deb unpacking; no package script
# runs, which is all a compiler and qemu need. It is made once and kept until the package list
# below changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${1:-build-arm64/sysroot}")"
packages=(
  libc6-dev libstdc++-12-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev nlohmann-json3-dev libsqlite3-dev
  libglm-dev libtinygltf-dev libgtest-dev libgmock-dev libbenchmark-dev
)
stamp="$root/.packages"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then
  exit 0
fi

work="$root.apt"
rm -rf "$root" "$work"
mkdir -p "$work/lists/partial" "$work/archives/partial" "$root"
: >"$work/status"
cat >"$work/apt.conf" <<EOF
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
Dir::State::Lists "$work/lists";
Dir::State::status "$work/status";
Dir::Cache "$work";
Dir::Cache::archives "$work/archives";
Debug::NoLocking "true";
APT::Install-Recommends "false";
EOF
export APT_CONFIG="$work/apt.conf"
echo "arm64 sysroot: fetching the package lists"
apt-get update -q >/dev/null
echo "arm64 sysroot: downloading ${packages[*]} and their dependencies"
apt-get install -y -q --download-only "${packages[@]}" >"$work/download.log"
debs=("$work"/archives/*.deb)
echo "arm64 sysroot: unpacking ${#debs[@]} packages into $root"
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root"
done

# Absolute symbolic links (libfoo.so -> /lib/...) must point inside the sysroot.
find "$root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  ln -sfnr "$root$(readlink "$link")" "$link"
done
rm -rf "$work"
echo "${packages[*]}" >"$stamp"
echo "arm64 sysroot: ready ($(du -sh "$root" | cut -f1))"

#!/usr/bin/env bash
# Installs a build's game into a folder that runs from anywhere (the executable, stripped, with
# assets/ beside it) and reports the installed size.
# Usage: tools/install.sh [BUILD] DIR   (BUILD default build)
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: tools/install.sh [BUILD] DIR" >&2; exit 2; }
build=build
[ $# -eq 1 ] || { build="$1"; shift; }
dest="$1"
cmake --install "$build" --prefix "$dest" --strip >/dev/null
kib() { du -sk "$1" | cut -f1; }
echo "installed into $dest: $(kib "$dest") KiB (silent-station $(kib "$dest/silent-station") KiB," \
  "assets $(kib "$dest/assets") KiB)"

#!/usr/bin/env bash
# Runs an arm64 program of the cross build under qemu-user, with the loader and libraries of the
# arm64 sysroot (the sysroot has no loader cache, so the library folders are named).
# Usage: tools/arm64_run.sh PROGRAM [ARGS...]   (SS_ARM64_SYSROOT: default build-arm64/sysroot)
set -euo pipefail
sysroot="${SS_ARM64_SYSROOT:-$(dirname "$0")/../build-arm64/sysroot}"
exec qemu-aarch64 -L "$sysroot" \
  -E LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu "$@"

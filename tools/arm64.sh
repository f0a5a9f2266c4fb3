#!/usr/bin/env bash
# The arm64 target, from a checkout whose native build (build/) is done:
#   build  the cross compiler and qemu-user, the arm64 sysroot, and the cross build with
#          warnings as errors (executable, tests, benchmarks) in build-arm64/
#   test   its tests under qemu
#   play   headless minutes on both targets with the same seed and script, of the shipped
#          levels and of a check stage (tools/arm64_play/): their event files must be equal
# Usage: tools/arm64.sh [build|test|play]...   (none: all three; SS_JOBS limits the jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-arm64
jobs=()
[ -z "${SS_JOBS:-}" ] || jobs=(-j "$SS_JOBS")

cross_build() {
  local packages=(g++-aarch64-linux-gnu qemu-user) missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
      --no-install-recommends "${missing[@]}"
  fi
  bash tools/arm64_sysroot.sh "$build/sysroot"
  # The native build's optimisation (-O2) without its debug information, which would make this
  # folder three times the size.
  cmake -S . -B "$build" -G Ninja -DSS_WERROR=ON --toolchain cmake/arm64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
  cmake --build "$build" "${jobs[@]}"
  file "$build/app/silent-station"
}

cross_test() {
  ctest --test-dir "$build" "${jobs[@]}" --output-on-failure
}

# run NAME PROGRAM...: a headless minute on a fresh data folder into $build/play/NAME.*
run() {
  local name="$1"
  shift
  SDL_AUDIODRIVER=dummy "$@" --headless --seconds 60 --seed 7 \
    --script tools/arm64_play/script.jsonl --data-dir "$build/play/$name.data" \
    --events "$build/play/$name.events.jsonl"
}

# The shipped levels, and the check stage with crewmates to strike, on both targets.
play() {
  rm -rf "$build/play"
  mkdir -p "$build/play"
  local arm64=(tools/arm64_run.sh "$build/app/silent-station")
  local stage=(--stage tools/arm64_play/stage.json) name
  run native-shipped build/app/silent-station
  run arm64-shipped "${arm64[@]}"
  run native-stage build/app/silent-station "${stage[@]}"
  run arm64-stage "${arm64[@]}" "${stage[@]}"
  for name in shipped stage; do
    local events="$build/play/native-$name.events.jsonl"
    if ! cmp -s "$events" "$build/play/arm64-$name.events.jsonl"; then
      echo "arm64 events ($name) differ from the native ones:"
      diff "$events" "$build/play/arm64-$name.events.jsonl" | head -20
      return 1
    fi
    echo "arm64 events ($name) equal the native ones ($(wc -l <"$events") events)"
  done
}

[ $# -gt 0 ] || set -- build test play
for phase in "$@"; do
  case "$phase" in
    build) cross_build ;;
    test) cross_test ;;
    play) play ;;
    *)
      echo "tools/arm64.sh: unknown phase $phase (build, test or play)" >&2
      exit 2
      ;;
  esac
done

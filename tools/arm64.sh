#!/usr/bin/env bash
# The arm64 target, from a checkout whose native build (build/) is done:
#   build  the cross compiler and qemu-user, the arm64 sysroot, and the cross build with
#          warnings as errors (executable, tests, benchmarks) in build-arm64/
#   test   its tests under qemu
#   play   the same headless sessions on both targets, whose event files must be equal: a
#          scripted minute of the shipped levels and of a check stage (tools/arm64_play/), and
#          for two seeds the bot playing until it has played every shipped level, and 1800 s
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

# run NAME ARGS... -- PROGRAM...: a headless run on a fresh data folder into $build/play/NAME.*
run() {
  local name="$1" args=()
  shift
  while [ "$1" != -- ]; do
    args+=("$1")
    shift
  done
  shift
  SDL_AUDIODRIVER=dummy "$@" --headless "${args[@]}" --data-dir "$build/play/$name.data" \
    --events "$build/play/$name.events.jsonl" >"$build/play/$name.log" 2>&1
}

# Every session of the check, one a line: its name, then the game's options.
sessions() {
  local script=(--seconds 60 --seed 7 --script tools/arm64_play/script.jsonl) seed
  echo "shipped ${script[*]}"
  echo "stage ${script[*]} --stage tools/arm64_play/stage.json"
  for seed in 1 11; do
    echo "bot-levels-$seed --bot --seed $seed --seconds $((level_seconds * levels))"
    echo "bot-1800s-$seed --bot --seed $seed --seconds 1800"
  done
}

# The bot played every shipped level to its end in the session NAME (levels 1 to N play
# templates 1 to N; a level it could not win counts once it has skipped it).
played_every_level() {
  local events="$build/play/native-$1.events.jsonl" level
  for level in $(seq 1 "$levels"); do
    if ! grep -qE "\"event\":\"level_ended\",\"completed\":(true|false),\"level\":$level," "$events"; then
      echo "$1: the bot did not reach the end of level $level of $levels within the session"
      return 1
    fi
  done
}

# The same sessions on both targets (the arm64 ones side by side under qemu), and each pair of
# event files must be equal byte for byte.
play() {
  rm -rf "$build/play"
  mkdir -p "$build/play"
  levels=$(find assets/StageLevel -name 'Level_*.prefab.json' | wc -l)
  level_seconds=40  # the bot wins a level in 17 s on average, and may need a second attempt
  local name options pids=() failed=0
  while read -r name options; do
    # shellcheck disable=SC2086 # the options are words
    run "native-$name" $options -- build/app/silent-station
    # shellcheck disable=SC2086
    run "arm64-$name" $options -- tools/arm64_run.sh "$build/app/silent-station" &
    pids+=($!)
  done < <(sessions)
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || { echo "an arm64 session failed (logs in $build/play/)"; return 1; }
  played_every_level bot-levels-1
  played_every_level bot-levels-11
  while read -r name options; do
    local events="$build/play/native-$name.events.jsonl"
    if ! cmp -s "$events" "$build/play/arm64-$name.events.jsonl"; then
      echo "arm64 events ($name) differ from the native ones:"
      diff "$events" "$build/play/arm64-$name.events.jsonl" | head -20
      return 1
    fi
    echo "arm64 events ($name) equal the native ones ($(wc -l <"$events") events)"
  done < <(sessions)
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

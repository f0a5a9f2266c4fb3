#!/usr/bin/env bash
# Runs each libFuzzer target from its own seed corpus: the test data and assets for the scene
# loader, the animator controllers of the assets and tests for the animator, fuzz/seeds/TARGET
# for each target's own findings. A crash, leak or sanitizer finding fails the run and leaves
# the input in BUILD/fuzz-artifacts/.
# Usage: tools/fuzz.sh BUILD_DIR [RUNS_PER_TARGET]   (BUILD_DIR configured with SS_FUZZ=ON)
#   A fixed number of inputs from a fixed seed, so the same commit always gives the same answer:
#   what CI runs. The default runs of each target (below) take about a minute each here.
#        tools/fuzz.sh --explore BUILD_DIR [SECONDS_PER_TARGET]   (default 600)
#   A fresh seed each time, for as long as it is given, to look for new faults; never part of
#   CI. Add what it finds to fuzz/seeds/TARGET once it is fixed.
set -euo pipefail
explore=0
if [ "${1:-}" = "--explore" ]; then
  explore=1
  shift
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
declare -A runs=([fuzz_scene_loader]=40000 [fuzz_json_record]=1000000
  [fuzz_animator_controller]=300000)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"

# Seeds are copied under unique names, so that files of the same name in two folders both count.
seed() {
  local into="$work/$1"
  shift
  mkdir -p "$into"
  find "$@" -print0 | while IFS= read -r -d '' f; do
    cp "$f" "$into/$(echo "$f" | tr '/' '_')"
  done
}
cd "$root"
seed fuzz_scene_loader assets tests -type f -name '*.json' \
  -not -path '*/fonts/*'
seed fuzz_json_record fuzz/seeds/record -type f
seed fuzz_animator_controller assets tests fuzz/seeds/animator_controller -type f \
  \( -name '*.controller.json' -o -path 'fuzz/*' \)

# Addresses decide the order of some hashed containers, and with it the paths an input takes:
# with address randomisation off (and no reloading of the corpus on a timer), the same inputs
# take the same paths and a run is the same run every time.
same_addresses=(setarch "$(uname -m)" -R)
if ! "${same_addresses[@]}" true 2>/dev/null; then
  echo "warning: address randomisation cannot be turned off here; fixed runs may differ"
  same_addresses=()
fi

run() {
  local target="$1" corpus="$work/$1" rc=0 budget
  if [ "$explore" -eq 1 ]; then
    budget=(-max_total_time="${2:-600}" -seed=0)
  else
    budget=(-runs="${2:-${runs[$target]}}" -seed=1)
  fi
  echo "== $target: ${budget[0]#-} from $(ls "$corpus" | wc -l) seeds"
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "${same_addresses[@]}" "$build/fuzz/$target" "$corpus" "${budget[@]}" -dict="$root/fuzz/json.dict" \
    -max_len=16384 -timeout=10 -reload=0 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" >"$work/$target.log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then
    grep -E '^(#[0-9]+\s+DONE|Done|stat::)' "$work/$target.log"
  else
    grep -vE '^#[0-9]+' "$work/$target.log" | tail -60
    echo "$target found a fault (exit $rc); the input is in $build/fuzz-artifacts/"
  fi
  return "$rc"
}
status=0
for target in fuzz_scene_loader fuzz_json_record fuzz_animator_controller; do
  run "$target" "${2:-}" || status=1
done
exit "$status"

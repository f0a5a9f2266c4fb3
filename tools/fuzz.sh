#!/usr/bin/env bash
# Runs each libFuzzer target for a while from its seed corpus: the test data and assets for the
# scene loader, fuzz/seeds/record for the record reader. A crash, leak or sanitizer finding
# fails the run and leaves the input in BUILD/fuzz-artifacts/.
# Usage: tools/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]   (BUILD_DIR configured with SS_FUZZ=ON)
# FUZZ_SEED picks the mutations (default 1, so that CI repeats its run; 0 for a fresh one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts" "$work/scene" "$work/record"

# Seeds are copied under unique names, so that files of the same name in two folders both count.
seed() {
  local into="$1"
  shift
  find "$@" -print0 | while IFS= read -r -d '' f; do
    cp "$f" "$into/$(echo "$f" | tr '/' '_')"
  done
}
cd "$root"
seed "$work/scene" assets tests -type f -name '*.json' -not -path '*/fonts/*'
seed "$work/record" fuzz/seeds/record -type f

run() {
  local target="$1" corpus="$2" rc=0
  echo "== $target: ${seconds}s from $(ls "$corpus" | wc -l) seeds"
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -dict="$root/fuzz/json.dict" \
    -max_len=16384 -timeout=10 -seed="${FUZZ_SEED:-1}" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" >"$work/$target.log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then
    grep -E '^(Done|stat::)' "$work/$target.log"
  else
    grep -vE '^#[0-9]+' "$work/$target.log" | tail -60
    echo "$target found a fault (exit $rc); the input is in $build/fuzz-artifacts/"
  fi
  return "$rc"
}
run fuzz_scene_loader "$work/scene"
run fuzz_json_record "$work/record"
run fuzz_animator_controller "$work/scene"

#!/usr/bin/env bash
# Everything CI checks, from a fresh checkout: the packages, the g++ build with warnings as
# errors and its tests, a fixed sample of damaged stage templates played (tools/levels/mutate.py),
# the clang build with AddressSanitizer and UndefinedBehaviorSanitizer and its tests, a fixed run
# of each fuzz target (the same inputs every time), the clang 16 build on libc++ (the phone's C++
# library) and its tests, and the arm64 cross build with its tests under qemu and the play that
# must match the native one. Test suites run on every core (SS_JOBS: fewer). Ends with the test
# summaries and the times.
# Usage: tools/ci.sh [FUZZ_RUNS_PER_TARGET]   (default: tools/fuzz.sh's)
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_runs="${1:-}"
log="$(mktemp -d)"
times=()
results=()
passed=0
failed=0
skipped=0
started=$SECONDS

step() {
  local name="$1" t0=$SECONDS
  shift
  echo "== $name"
  "$@"
  times+=("$(printf '%-24s %5ds' "$name" $((SECONDS - t0)))")
}
tests() {
  local build="$1" name="$2" rc=0
  # Each suite gets a temporary folder of its own, which it must leave empty.
  mkdir -p "$log/tmp-$name"
  TMPDIR="$log/tmp-$name" ctest --test-dir "$build" -j "${SS_JOBS:-$(nproc)}" --output-on-failure 2>&1 |
    tee "$log/$name" || rc=$?
  if [ -n "$(ls -A "$log/tmp-$name")" ]; then
    echo "$name left files in the temporary folder:" $(ls -A "$log/tmp-$name")
    rc=1
  fi
  local line total bad skip
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log/$name" | tail -1)"
  results+=("$name: ${line:-no tests ran}")
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"${line:-out of 0}")"
  bad="$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"${line:-, 0 tests failed}")"
  skip="$(grep -c '(Skipped)$' "$log/$name" || true)"
  passed=$((passed + total - bad - skip))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
  [ -n "$line" ] || rc=1
  return "$rc"
}
finish() {
  echo
  echo "== summary"
  printf '%s\n' "${times[@]}"
  printf '%-24s %5ds\n' total $((SECONDS - started))
  printf '%s\n' "${results[@]}"
  echo "tests: $passed passed, $failed failed, $skipped skipped"
}
trap finish EXIT

step setup bash tools/setup.sh
step "g++ build" bash -c 'cmake -S . -B build -G Ninja -DSS_WERROR=ON && cmake --build build'
step "g++ tests" tests build g++
step "stage mutations" python3 tools/levels/mutate.py --game build/app/silent-station --sample 1000 \
  --seed 1
step "clang sanitizer build" bash -c 'CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja \
  -DSS_WERROR=ON -DSS_SANITIZE=ON -DSS_FUZZ=ON -DSS_BUILD_BENCH=OFF && cmake --build build-sanitize'
step "clang sanitizer tests" tests build-sanitize clang-asan-ubsan
step "fuzz runs" bash tools/fuzz.sh build-sanitize $fuzz_runs
# The phone's C++ library: everything built with clang 16 and libc++, as the NDK's toolchain
# builds it, and its tests run.
step "libc++ build" bash -c 'CC=clang-16 CXX=clang++-16 cmake -S . -B build-libcxx -G Ninja \
  -DSS_WERROR=ON -DCMAKE_CXX_FLAGS=-stdlib=libc++ && cmake --build build-libcxx'
step "libc++ tests" tests build-libcxx libcxx
# The arm64 target (tools/arm64.sh): cross build, its tests under qemu, and the same play on
# both targets giving the same events.
step "arm64 cross build" bash tools/arm64.sh build
step "arm64 tests (qemu)" tests build-arm64 arm64-qemu
step "arm64 play vs native" bash tools/arm64.sh play

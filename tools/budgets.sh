#!/usr/bin/env bash
# Measures the whole game against its budgets, each as it is worded, on the biggest shipped
# level (the stage template with the most objects) or on the level given, and prints each
# figure against its goal; exits 1 when one does not hold:
#   in a window at 720 x 1280, LP_NUM_THREADS=1, the bot playing, frames uncapped and counted
#   with the present (the game's --fps-report, median of 3 runs):
#     the biggest level                                                       >= 90 fps
#     a stage of 30 crewmates walking (tools/levels/make_level.py --crew 30)  >= 60 fps
#   in a window: process start to the first frame shown                       <= 0.3 s
#   in a window: process start to the home screen taking touches              <= 1.4 + 0.3 s
#     (the game's own timed waits before touches count: the stage flow's 0.5 s before it loads
#     the level and 0.5 s before it sets it up, then the home screen's 0.4 s cover fade, at
#     whose end the touch surface starts taking touches; they are kept, so 0.3 s is ours)
#   peak memory, headless, the bot playing for 3000 s of game time              <= 40 MB
#   peak memory in a window over 90 s of the bot playing, above what the GL driver alone
#     takes (tools/gl_baseline: the window, and the game's lit program drawn)  <= 70 MB
#   stripped program plus every asset                                         <= 10 MB
#   headless play against real time                                           >= 200 x
# The window figures need an X display: DISPLAY, else Xvfb when it is installed (the rest are
# measured without one). Usage: tools/budgets.sh [BUILD_DIR] [LEVEL]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
level="${2:-}"
game="$build/app/silent-station"
bench="$build/bench/budgets/bench_budgets"
baseline="$build/tools/gl_baseline/gl-baseline"
for f in "$game" "$bench" "$baseline"; do
  [ -x "$f" ] || { echo "budgets: $f is missing; build first: cmake --build $build" >&2; exit 2; }
done
work="$(mktemp -d)"
failed=0
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "$level" ]; then
  level="$(python3 - <<'EOF'
import json, pathlib, re
best, most = 1, -1
for f in sorted(pathlib.Path("assets/StageLevel").glob("Level_*.prefab.json")):
    m = re.fullmatch(r"Level_(\d+)\.prefab\.json", f.name)
    if not m:
        continue
    count = len(json.loads(f.read_text()).get("objects", []))
    if count > most:
        best, most = int(m.group(1)), count
print(best)
EOF
)"
fi
echo "level $level (assets/StageLevel/Level_$level.prefab.json)"

# run NAME ARGS...: runs the command in a fresh process; prints its peak resident memory in MB
# and, with --timings, the seconds from the process start to each timing line.
run() {
  python3 - "$@" <<'EOF'
import resource, subprocess, sys, time
start = time.time()
out = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
marks = {}
for line in out.stdout.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[0] == "timing":
        marks[parts[1]] = float(parts[2]) - start
print(f"{peak:.1f}", f"{marks.get('first_frame', -1):.3f}", f"{marks.get('home_input', -1):.3f}",
      out.returncode)
EOF
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# row LABEL FIGURE GOAL UNIT lower|higher: prints the figure against its goal; a miss is kept.
row() {
  local line
  line="$(python3 -c "import sys; f,g=float(sys.argv[1]),float(sys.argv[2]); \
ok = f <= g if sys.argv[4] == 'lower' else f >= g; \
print(f'{f:10.3f} {sys.argv[3]:4} goal {\"<=\" if sys.argv[4]==\"lower\" else \">=\"} {g:g}  {\"ok\" if ok else \"MISSED\"}')" \
    "${@:2}")"
  printf '%-58s %s\n' "$1" "$line"
  [[ "$line" == *MISSED ]] && failed=1
  return 0
}

# Headless speed: the budget benchmark.
SS_BUDGET_LEVEL="$level" "$bench" --benchmark_filter=BM_HeadlessPlay --benchmark_format=json \
  >"$work/bench.json" 2>/dev/null
speed="$(python3 -c "import json, sys; b = json.load(open(sys.argv[1]))['benchmarks']; \
print([x for x in b if x['name'].startswith('BM_HeadlessPlay')][0]['x_real_time'])" "$work/bench.json")"
row "headless play against real time" "$speed" 200 x higher

read -r headlessPeak _ < <(run "$game" --headless --data-dir "$work/headless" --seed 1 --bot \
  --seconds 3000)
row "peak memory, headless, 3000 s of the bot playing (MB)" "$headlessPeak" 40 MB lower

strip -o "$work/silent-station" "$game"
size="$(du -cb "$work/silent-station" assets | tail -1 | cut -f1)"
row "stripped program + assets (MB)" "$(python3 -c "print($size / 1048576)")" 10 MB lower

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  Xvfb :77 -screen 0 1280x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:77
  sleep 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "window budgets: no X display and no Xvfb (tools/setup.sh installs it); skipped"
  exit "$failed"
fi

# fps STAGE_ARGS...: the median over three runs of the frame report's frames per second, with
# the bot playing 20 s in a window on one software raster thread.
fps() {
  local runs=()
  for i in 1 2 3; do
    rm -rf "$work/fps"
    LP_NUM_THREADS=1 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/fps" --seed 1 --bot \
      --uncapped --fps-report "$work/fps.txt" --seconds 20 "$@" >/dev/null 2>&1
    runs+=("$(awk '$1 == "summary" { print $5 }' "$work/fps.txt")")
  done
  printf '%s\n' "${runs[@]}" | median
}
row "window: level $level, bot playing, one thread (fps)" "$(fps --level "$level")" 90 fps higher
python3 tools/levels/make_level.py --seed 1 --difficulty 10 --crew 30 --name Level_1 \
  --out "$work/crew30.prefab.json"
row "window: 30 crewmates walking, one thread (fps)" "$(fps --stage "$work/crew30.prefab.json")" \
  60 fps higher

firsts=() homes=() peaks=()
for i in 1 2 3 4 5; do
  read -r peak first home code < <(run "$game" --data-dir "$work/window$i" --seed 1 \
    --level "$level" --timings --seconds 2)
  firsts+=("$first") homes+=("$home") peaks+=("$peak")
done
first="$(printf '%s\n' "${firsts[@]}" | median)"
home="$(printf '%s\n' "${homes[@]}" | median)"
row "window: start to first frame (s, median of 5)" "$first" 0.3 s lower
row "window: start to home taking touches (s)" "$home" 1.7 s lower
row "  beyond the game's 1.4 s of timed waits and fades" "$(python3 -c "print($home - 1.4)")" \
  0.3 s lower
# A phone always has a sound device, and every clip is decoded for it: the memory run opens
# SDL's dummy device, so the decoded sound counts even on a machine without a sound card. The
# bot plays from the first level on, so the run crosses several.
read -r windowPeak _ < <(SDL_AUDIODRIVER=dummy run "$game" --data-dir "$work/window-play" \
  --seed 1 --bot --seconds 90)
read -r driverPeak _ < <(run "$baseline")
row "window: 90 s bot, peak ${windowPeak} MB - GL driver ${driverPeak} MB" \
  "$(python3 -c "print($windowPeak - $driverPeak)")" 70 MB lower
exit "$failed"

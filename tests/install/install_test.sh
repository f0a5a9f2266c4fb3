#!/usr/bin/env bash
# The installed game: `tools/install.sh` into a fresh folder gives a game that plays headless
# from another working folder and after the folder is moved, with its assets found beside it;
# an assets folder asked for that is not there stops the run with code 2, naming it.
# Usage: install_test.sh SOURCE BUILD [RUNNER...]   (RUNNER: env, emulator, ... for the game)
set -euo pipefail
source_dir="$1" build="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$source_dir/tools/install.sh" "$build" "$work/game"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

plays() {
  rm -rf "$work/data" "$work/events.jsonl"
  "$@" --headless --seconds 2 --seed 1 --data-dir "$work/data" --events "$work/events.jsonl"
  grep -q '"event":"level_loaded"' "$work/events.jsonl" || {
    echo "FAIL: $* loaded no level"
    exit 1
  }
}
# The assets beside it, not the source tree's compiled-in folder, wherever the folder goes.
beside() {
  grep -qF "Assets: $1/assets" "$work/data/log.txt" || {
    echo "FAIL: the game did not use $1/assets: $(grep Assets: "$work/data/log.txt")"
    exit 1
  }
}
plays "$@" "$work/game/silent-station"
beside "$work/game"
mv "$work/game" "$work/moved"
plays "$@" "$work/moved/silent-station"
beside "$work/moved"
plays env SILENT_STATION_ASSETS="$work/moved/assets" "$@" "$work/moved/silent-station"

refused() {
  local rc=0 named="$1"
  shift
  "$@" --headless --seconds 1 --data-dir "$work/data" 2>"$work/err" || rc=$?
  if [ "$rc" -ne 2 ] || ! grep -qF "$named" "$work/err"; then
    echo "FAIL: $* gave code $rc and said: $(cat "$work/err")"
    exit 1
  fi
}
refused "$work/none" "$@" "$work/moved/silent-station" --assets "$work/none"
refused "$work/none" env SILENT_STATION_ASSETS="$work/none" "$@" "$work/moved/silent-station"
echo "the installed game runs from anywhere"

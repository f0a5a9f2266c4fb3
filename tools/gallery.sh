#!/usr/bin/env bash
# Remakes the README's pictures in docs/gallery/ from offscreen renders of level 2, each a run
# with its own data folder and fixed seed: the home screen, then one scripted play
# (tools/gallery/play.script: start, walk into a crewmate, whose mate hears the blow and raises
# the alarm) caught in play, at the kill, during the alarm and on its failed result screen with
# the reason, the result screen of the autoplay bot's win, and the shop opened from the home
# screen (tools/gallery/shop.script).
# Usage: tools/gallery.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build}/app/silent-station"
[ -x "$game" ] || { echo "gallery: $game is missing; build first" >&2; exit 2; }
out=docs/gallery
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
shot() {  # NAME SECONDS [SCRIPT | --bot]
  local args=(--headless --data-dir "$work/$1" --seed 1 --level 2 --window 360x640)
  case "${3:-}" in
    "") ;;
    --bot) args+=(--bot) ;;
    *) args+=(--script "$3") ;;
  esac
  "$game" "${args[@]}" --screenshot "$out/$1.png" --at "$2" >/dev/null
  echo "$out/$1.png"
}
shot home 1.8
shot play 2.35 tools/gallery/play.script
shot kill 3.4 tools/gallery/play.script
shot alarm 4.6 tools/gallery/play.script
shot failed 8.3 tools/gallery/play.script
shot result 8.6 --bot
shot shop 2.4 tools/gallery/shop.script

#!/usr/bin/env bash
# measure-first-frame.sh BUILD_DIR [RUNS]: time from launch to the first frame
# shown in a window, the game against bare_window, run in turn (pairs), under
# the display in $DISPLAY (use xvfb-run -a). The game keeps one data folder
# across its runs, as a player's machine does (a first, unmeasured run fills
# the picture cache).
set -euo pipefail
build="$1"; runs="${2:-10}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
font="$build/content/fonts/Quicksand-Bold.ttf"
run_game() {
  WORDNEST_LAUNCH_NS=$(date +%s%N) "$build/wordnest" --data-dir "$tmp/data" --frame-log "$tmp/frames" >/dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  kill -TERM "$pid"; wait "$pid" || true
}
run_game
for i in $(seq "$runs"); do
  b=$(WORDNEST_LAUNCH_NS=$(date +%s%N) "$build/tools/firstframe/bare_window" "$font" | awk '/first-frame/ {print $2}')
  rm -f "$tmp/frames"
  run_game
  g=$(awk '/first-frame/ {print $2}' "$tmp/frames")
  echo "$b $g"
done | awk '{b+=$1; g+=$2; r=$2/$1; rs+=r; print "bare " $1 "  game " $2 "  ratio " r} END {printf "mean bare %.4f s, game %.4f s, mean ratio %.2f\n", b/NR, g/NR, rs/NR}'

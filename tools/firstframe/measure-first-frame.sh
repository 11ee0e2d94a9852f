#!/usr/bin/env bash
# measure-first-frame.sh BUILD_DIR [RUNS]: time from launch to the first frame
# shown in a window, the game against bare_window, run in turn (pairs), under
# the display in $DISPLAY (use xvfb-run -a). Each run gets a fresh data folder.
set -euo pipefail
build="$1"; runs="${2:-10}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
font="$build/content/fonts/Quicksand-Bold.ttf"
for i in $(seq "$runs"); do
  b=$(WORDNEST_LAUNCH_NS=$(date +%s%N) "$build/tools/firstframe/bare_window" "$font" | awk '/first-frame/ {print $2}')
  rm -rf "$tmp/data" "$tmp/frames"
  WORDNEST_LAUNCH_NS=$(date +%s%N) "$build/wordnest" --data-dir "$tmp/data" --frame-log "$tmp/frames" >/dev/null 2>&1 &
  pid=$!
  sleep 1.5
  kill -TERM "$pid"; wait "$pid" || true
  g=$(awk '/first-frame/ {print $2}' "$tmp/frames")
  echo "$b $g"
done | awk '{b+=$1; g+=$2; r=$2/$1; rs+=r; print "bare " $1 "  game " $2 "  ratio " r} END {printf "mean bare %.4f s, game %.4f s, mean ratio %.2f\n", b/NR, g/NR, rs/NR}'

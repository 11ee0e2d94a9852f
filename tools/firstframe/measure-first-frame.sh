#!/usr/bin/env bash
# measure-first-frame.sh [--fresh] BUILD_DIR [RUNS]: time from launch to the
# first frame shown in a window, the game against bare_window, run in turn
# (pairs), under the display in $DISPLAY (use xvfb-run -a). Each game run is
# closed FIRST_FRAME_WAIT seconds (default 2.5) after its launch.
#
# By default the game keeps one data folder across its runs, as a returning
# player's machine does: before measuring, the folder is taken through the
# first start (tools/firstframe/past-first-start.wns: consent accepted, story
# skipped) and the game is started once in the window, unmeasured, so the
# picture cache is filled. --fresh gives every measured run an empty folder
# instead (the very first start: consent popup, every picture painted).
#
# Both programs get the same SDL_AUDIODRIVER (dummy unless set) and both open
# the sound device. A run that does not finish or logs no first frame stops the
# measurement with a line saying so and exit status 1.
set -euo pipefail
fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi
build="$1"; runs="${2:-15}"
here="$(cd "$(dirname "$0")" && pwd)"
game="$build/wordnest"; bare="$build/tools/firstframe/bare_window"
font="$build/content/fonts/Quicksand-Bold.ttf"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "measure-first-frame: FAILED: $*" >&2; exit 1; }
[ -x "$game" ] || fail "no game at $game"
[ -x "$bare" ] || fail "no bare_window at $bare"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY (run under xvfb-run -a)"

# Starts the game on data folder $1, lets it show its first frame, closes it as
# a window manager does and prints the seconds from launch to the first frame.
run_game() {
  local data="$1" log="$tmp/frames" out="$tmp/game.out"
  rm -f "$log" "$log.png"
  WORDNEST_LAUNCH_NS=$(date +%s%N) "$game" --data-dir "$data" --frame-log "$log" >"$out" 2>&1 &
  local pid=$!
  sleep "${FIRST_FRAME_WAIT:-2.5}"
  kill -TERM "$pid" 2>/dev/null || fail "the game (data folder $data) ended before it was closed; its output: $(tail -5 "$out")"
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $waited -ge 100 ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      fail "the game did not quit within 10 s of being closed"
    fi
    sleep 0.1; waited=$((waited + 1))
  done
  local status=0
  wait "$pid" || status=$?
  [ $status -eq 0 ] || fail "the game exited with status $status; its output: $(tail -5 "$out")"
  [ -f "$log" ] || fail "the game wrote no frame log"
  local at
  at=$(awk '/^first-frame/ {print $2}' "$log")
  [ -n "$at" ] || fail "the game logged no first frame"
  echo "$at"
}

run_bare() {
  local out status=0
  out=$(WORDNEST_LAUNCH_NS=$(date +%s%N) "$bare" "$font" 2>&1) || status=$?
  [ $status -eq 0 ] || fail "bare_window exited with status $status: $out"
  local at
  at=$(awk '/^first-frame/ {print $2}' <<<"$out")
  [ -n "$at" ] || fail "bare_window logged no first frame: $out"
  echo "$at"
}

if [ $fresh -eq 0 ]; then
  data="$tmp/data"
  "$game" --headless --data-dir "$data" --script "$here/past-first-start.wns" --timeout 120 >"$tmp/warm.out" 2>&1 ||
    fail "the first start did not play through; its output: $(tail -5 "$tmp/warm.out")"
  "$game" prefs --data-dir "$data" dump | grep -Fxq "story_at_game_start string ss" ||
    fail "the data folder did not pass the first start"
  run_game "$data" >/dev/null
  echo "data folder past the first start, SDL_AUDIODRIVER=$SDL_AUDIODRIVER, $runs pairs"
else
  echo "a fresh data folder each run, SDL_AUDIODRIVER=$SDL_AUDIODRIVER, $runs pairs"
fi

: >"$tmp/pairs"
for i in $(seq "$runs"); do
  b=$(run_bare)
  if [ $fresh -eq 1 ]; then data="$tmp/fresh$i"; fi
  g=$(run_game "$data")
  echo "$b $g" >>"$tmp/pairs"
  awk '{printf "bare %.4f  game %.4f  ratio %.2f\n", $1, $2, $2 / $1}' <<<"$b $g"
done
[ "$(wc -l <"$tmp/pairs")" -eq "$runs" ] || fail "only $(wc -l <"$tmp/pairs") of $runs pairs measured"

# Median, min and max of one column of numbers.
stats() { sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "median %.4f  min %.4f  max %.4f", m, v[1], v[NR]}'; }
echo "bare  (s): $(awk '{print $1}' "$tmp/pairs" | stats)"
echo "game  (s): $(awk '{print $2}' "$tmp/pairs" | stats)"
echo "ratio    : $(awk '{print $2 / $1}' "$tmp/pairs" | stats)"

#!/usr/bin/env bash
# measure-idle.sh BUILD_DIR [RUNS] [SECONDS]: what a still screen costs in a
# real window (run under a display: xvfb-run -a), the game against an idle
# floor. The floor is bare_window --idle: a bare SDL window showing one
# picture, asleep in SDL's event wait.
#
# The data folder is taken through the first start first
# (tools/firstframe/past-first-start.wns), then the music is switched off in
# the store (music-off.wns), so nothing plays on a still screen, and the first
# room's opening lines are read (room-ready.wns), so it opens at rest. Each run
# starts the game on a fresh copy of that folder on one screen, together with
# the floor; after SETTLE seconds (default 8: past the start's own later work,
# such as the house advertisements fetched 5 s in) both are measured over SECONDS
# (default 10): CPU from /proc/PID/stat (utime + stime, all threads) and
# wake-ups from the voluntary + non-voluntary context switches of every thread
# (/proc/PID/task/*/status). The screens: the home screen ("Menu", as a start
# opens), an idle story room with its turning clouds ("decor1"), a word level
# ("Level"). RUNS pairs each (default 5); prints each pair, then median, min and
# max. A run that does not reach its screen, exits early or non-zero, or leaves
# a stale picture on screen stops the measurement with
# "measure-idle: FAILED: ..." and exit status 1.
#
# SCREENS="Menu decor1" limits the screens; SDL_AUDIODRIVER is dummy unless set
# (a real mixer thread, no sound card).
set -euo pipefail
build="$1"; runs="${2:-5}"; seconds="${3:-10}"; settle="${SETTLE:-8}"
here="$(cd "$(dirname "$0")" && pwd)"
game="$build/wordnest"; bare="$build/tools/firstframe/bare_window"
font="$build/content/fonts/Quicksand-Bold.ttf"
screens="${SCREENS:-Menu decor1 Level}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tmp="$(mktemp -d)"
gamepid=""; barepid=""
cleanup() {
  for p in $gamepid $barepid; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "measure-idle: FAILED: $*" >&2; exit 1; }
[ -x "$game" ] || fail "no game at $game"
[ -x "$bare" ] || fail "no bare_window at $bare"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY (run under xvfb-run -a)"
tck=$(getconf CLK_TCK)

# CPU ticks of a process (all its threads, live and ended).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches of every thread of a process: each one is a wake-up.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n + 0}'
}
# Sends the close a window manager sends and waits (at most 10 s) for the exit status.
close() {
  local pid="$1" what="$2" waited=0
  kill -TERM "$pid" 2>/dev/null || fail "$what ended before it was closed"
  while kill -0 "$pid" 2>/dev/null; do
    [ $waited -lt 100 ] || fail "$what did not quit within 10 s of being closed"
    sleep 0.1; waited=$((waited + 1))
  done
  local status=0
  wait "$pid" || status=$?
  [ $status -eq 0 ] || fail "$what exited with status $status"
}

data="$tmp/data"
"$game" --headless --data-dir "$data" --script "$here/../firstframe/past-first-start.wns" --timeout 120 \
  >"$tmp/warm.out" 2>&1 || fail "the first start did not play through; its output: $(tail -5 "$tmp/warm.out")"
"$game" --headless --data-dir "$data" --script "$here/music-off.wns" --timeout 60 >"$tmp/music.out" 2>&1 ||
  fail "the music could not be switched off; its output: $(tail -5 "$tmp/music.out")"
"$game" --headless --data-dir "$data" --script "$here/room-ready.wns" --timeout 120 >"$tmp/room.out" 2>&1 ||
  fail "the first room's opening lines did not play through; its output: $(tail -5 "$tmp/room.out")"
dump=$("$game" prefs --data-dir "$data" dump)
grep -Fxq "story_at_game_start string ss" <<<"$dump" || fail "the data folder did not pass the first start"
grep -Fxq "MusicOn int 0" <<<"$dump" || fail "the music is not stored off"
echo "still screens past the first start, music off, SDL_AUDIODRIVER=$SDL_AUDIODRIVER," \
  "$runs pairs of ${seconds} s after ${settle} s"

# One pair on screen $1: prints "cpu% wakeups/s presents/s floor-cpu% floor-wakeups/s".
measure() {
  local screen="$1" run="$2" d="$tmp/run" log="$tmp/frames"
  rm -rf "$d" "$log" "$log.png"; cp -a "$data" "$d"
  local args=(--data-dir "$d" --frame-log "$log")
  [ "$screen" = Menu ] || args+=(--scene "$screen")
  "$game" "${args[@]}" >"$tmp/game.out" 2>&1 &
  gamepid=$!
  "$bare" --idle --no-audio "$font" >"$tmp/bare.out" 2>&1 &
  barepid=$!
  sleep "$settle"
  kill -0 "$gamepid" 2>/dev/null || fail "the game ended on $screen; its output: $(tail -5 "$tmp/game.out")"
  kill -0 "$barepid" 2>/dev/null || fail "bare_window ended: $(cat "$tmp/bare.out")"
  local g0 gs0 b0 bs0 g1 gs1 b1 bs1
  g0=$(ticks $gamepid); gs0=$(switches $gamepid); b0=$(ticks $barepid); bs0=$(switches $barepid)
  sleep "$seconds"
  g1=$(ticks $gamepid); gs1=$(switches $gamepid); b1=$(ticks $barepid); bs1=$(switches $barepid)
  close "$gamepid" "the game on $screen"; gamepid=""
  close "$barepid" "bare_window"; barepid=""
  [ -f "$log" ] || fail "the game on $screen wrote no frame log; its output: $(tail -5 "$tmp/game.out")"
  local on; on=$(awk '$1 == "scene" {print $2}' "$log")
  [ "$on" = "$screen" ] || fail "run $run ended on scene '${on:-none}', not on $screen"
  grep -Fxq "screen-current 1" "$log" || fail "run $run on $screen left a stale picture on screen"
  mkdir -p "${SHOTS:-$tmp/shots}"; cp "$log.png" "${SHOTS:-$tmp/shots}/$screen-$run.png"
  local presents
  presents=$(awk -v a="$settle" -v b="$((settle + seconds))" '$1 == "present" && $2 >= a && $2 < b {n++} END {print n + 0}' "$log")
  awk -v g="$((g1 - g0))" -v gs="$((gs1 - gs0))" -v b="$((b1 - b0))" -v bs="$((bs1 - bs0))" \
      -v p="$presents" -v t="$tck" -v s="$seconds" \
      'BEGIN {printf "%.2f %.1f %.1f %.2f %.1f\n", g * 100 / t / s, gs / s, p / s, b * 100 / t / s, bs / s}'
}

# Median, min and max of one column of numbers.
stats() { sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "median %7.2f  min %7.2f  max %7.2f", m, v[1], v[NR]}'; }

for screen in $screens; do
  : >"$tmp/pairs"
  for i in $(seq "$runs"); do
    m=$(measure "$screen" "$i")
    echo "$m" >>"$tmp/pairs"
    read -r c w p fc fw <<<"$m"
    printf "%-7s run %d: game cpu %6.2f %%  wake-ups %6.1f/s  presents %5.1f/s | floor cpu %5.2f %%  wake-ups %5.1f/s\n" \
      "$screen" "$i" "$c" "$w" "$p" "$fc" "$fw"
  done
  [ "$(wc -l <"$tmp/pairs")" -eq "$runs" ] || fail "only $(wc -l <"$tmp/pairs") of $runs pairs measured on $screen"
  echo "$screen game  cpu %      : $(awk '{print $1}' "$tmp/pairs" | stats)"
  echo "$screen game  wake-ups/s : $(awk '{print $2}' "$tmp/pairs" | stats)"
  echo "$screen game  presents/s : $(awk '{print $3}' "$tmp/pairs" | stats)"
  echo "$screen floor cpu %      : $(awk '{print $4}' "$tmp/pairs" | stats)"
  echo "$screen floor wake-ups/s : $(awk '{print $5}' "$tmp/pairs" | stats)"
done

#!/usr/bin/env bash
# measure-idle.sh BIN SCENE [--no-frame-log]: the idle cost of one screen in a
# real window. Starts BIN on SCENE with a fresh data folder, lets it settle for
# 5 s, then counts frames presented (from --frame-log) and the process's CPU
# time (/proc/PID/stat utime+stime) over the next 10 s. Run under a display:
#   SDL_AUDIODRIVER=dummy xvfb-run -a tests/bench/window/measure-idle.sh build/release/wordnest Level
# (the dummy audio driver opens a real mixer, so the music is streamed and mixed
# as on a player's machine). --no-frame-log measures a binary without the option.
set -uo pipefail
BIN=$1; SCENE=$2; D=$(mktemp -d)
trap 'rm -rf "$D"' EXIT
args=(--data-dir "$D/data" --scene "$SCENE")
[ "${3:-}" != "--no-frame-log" ] && args+=(--frame-log "$D/frames")
"$BIN" "${args[@]}" >"$D/out" 2>&1 &
PID=$!
sleep 5
t0=$(awk '{print $14+$15}' /proc/$PID/stat)
sleep 10
t1=$(awk '{print $14+$15}' /proc/$PID/stat)
kill -TERM $PID; wait $PID
tck=$(getconf CLK_TCK)
if [ -f "$D/frames" ]; then
  awk '$2>=5 && $2<15 {n[$1]++} $1=="screen-current" {cur=$2}
       END {printf "steps/s %.1f presents/s %.1f screen-current %s ", n["step"]/10, n["present"]/10, cur}' "$D/frames"
fi
echo "cpu% $(echo "scale=2; ($t1-$t0)*100/$tck/10" | bc -l)"

#!/usr/bin/env bash
# record.sh WORDNEST DIR: plays screens.wns.in twice through the real sound
# device on SDL's disk driver (it writes every sample the mixer hands out to a
# file): with sound and music stored off the recording must be silence, every
# byte 0 (a paused output writes silence too, and an output silent for a second
# is closed, so little or nothing is written at all); with them on it must not be.
# Exits 77 (skipped) when this SDL cannot open its disk driver.
set -euo pipefail
bin="$1"; here="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
record() { # record ON -> writes $work/ON.raw, $work/ON.log
  local on="$1" data="$work/data-$1"
  mkdir -p "$data"
  local switches; switches=$([ "$on" = 1 ] && echo on || echo off)
  sed -e "s/@ON@/$on/g" -e "s/@SWITCHES@/$switches/g" "$here/screens.wns.in" > "$work/screens-$on.wns"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$on.raw" \
    "$bin" --headless --audio-device --data-dir "$data" --script "$work/screens-$on.wns" --timeout 300 \
    > "$work/$on.log" 2>&1 || { cat "$work/$on.log" >&2; echo "the run with the switches $switches failed" >&2; exit 1; }
  if ! grep -q 'Audio: device open (disk' "$work/$on.log"; then
    grep 'Audio:' "$work/$on.log" >&2 || true
    echo "SDL's disk audio driver did not open; skipped" >&2
    exit 77
  fi
}
record 0
record 1
size0=$(stat -c %s "$work/0.raw"); size1=$(stat -c %s "$work/1.raw")
echo "recorded $size0 bytes with the switches off, $size1 with them on"
# At least a second of 44.1 kHz 16-bit stereo while the music plays, or the
# recording did not run. (SDL's disk driver starts its file again each time the
# output opens: with the switches off, that is what a closed silent output leaves.)
[ "$size1" -ge 176400 ] || { echo "a recording of $size1 bytes is too short to tell" >&2; exit 1; }
if ! cmp -s -n "$size0" "$work/0.raw" /dev/zero; then
  echo "sound was recorded with sound and music stored off: first at byte $(cmp "$work/0.raw" /dev/zero 2>&1 | grep -o 'byte [0-9]*' | head -1)" >&2
  exit 1
fi
if cmp -s -n "$size1" "$work/1.raw" /dev/zero; then
  echo "nothing was heard with sound and music stored on" >&2
  exit 1
fi

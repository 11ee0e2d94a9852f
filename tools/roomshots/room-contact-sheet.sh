#!/usr/bin/env bash
# room-contact-sheet.sh BUILD_DIR OUT_DIR [SHAPES...]: plays every room headless,
# from a fresh data folder, at each screen shape (default 540x960 540x1170
# 768x1024 1280x720) and keeps what a player sees at four moments:
#   roomN-dusty     entering the room: dust, the opening dialogue with its speaker
#   roomN-half      after STEPS story steps (default 30; STEPS=... to change)
#   roomN-finished  the room visited again once its story is played to its end
#   variants        the lounge's sofa panel with its three previews
# as OUT_DIR/SHAPE/NAME.png, and, when ImageMagick's montage is installed, one
# sheet per shape (OUT_DIR/sheet-SHAPE.png) with a caption under each picture.
# A room that cannot be played to its end stops the script with its output.
set -euo pipefail
build="$1"; out="$2"; shift 2
shapes=("$@"); [ ${#shapes[@]} -gt 0 ] || shapes=(540x960 540x1170 768x1024 1280x720)
game="$(cd "$build" && pwd)/wordnest"
[ -x "$game" ] || { echo "room-contact-sheet: no game at $game" >&2; exit 1; }
steps="${STEPS:-30}"
mkdir -p "$out"; out="$(cd "$out" && pwd)"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The prefs of a player who has finished the rooms before room $1.
before() {
  echo "frames 2"
  for k in "once_in_life string sds" "story_at_game_start string ss" "tutpopupShown string true" \
    "savedDate string true" "KeyCount int 400" "CoinsCount int 400"; do echo "set-pref $k"; done
  echo "set-pref story_selection int $(($1 - 1))"
  for ((r = 1; r < $1; r++)); do echo "set-pref ${r}decor${r} string end"; done
  echo "restart"
}

play() { # $1 shape, $2 script, $3 what it is
  local data; data="$(mktemp -d "$tmp/data.XXXX")"
  if ! (cd "$out/$1" && "$game" --headless --window "$1" --data-dir "$data" --script "$2" --timeout 600 \
    >"$tmp/log" 2>&1); then
    echo "room-contact-sheet: $3 at $1 did not play through:" >&2; tail -8 "$tmp/log" >&2; exit 1
  fi
}

for shape in "${shapes[@]}"; do
  mkdir -p "$out/$shape"
  for room in 1 2 3 4 5; do
    s="$tmp/room$room.wns"
    {
      before $room
      echo "scene decor$room"; echo "wait 2"; echo "shot room$room-dusty.png"
      for ((i = 0; i < steps; i++)); do echo "story-step"; done
      echo "wait 2"; echo "shot room$room-half.png"
      echo "story-finish"; echo "wait 1"; echo "tap-text Lights on"; echo "wait 3"
      # Come back to the finished room another day, as a player does from the map.
      echo "restart"; echo "scene decor$room"; echo "wait 3"; echo "shot room$room-finished.png"
    } >"$s"
    play "$shape" "$s" "room $room"
  done
  s="$tmp/variants.wns"
  {
    before 1
    for k in "KeyIntroTut string true" "cleanOncedecor1 string sds" "11decor1 string true" \
      "12decor1 string true" "13decor1 string true"; do echo "set-pref $k"; done
    echo "scene decor1"; echo "wait 1"; echo "story-step"; echo "furniture-tap Sofa"; echo "wait 1.5"
    echo "shot variants.png"
  } >"$s"
  play "$shape" "$s" "the sofa's variants"
  echo "room-contact-sheet: $out/$shape"
  if command -v montage >/dev/null; then
    files=()
    for room in 1 2 3 4 5; do for m in dusty half finished; do files+=("$out/$shape/room$room-$m.png"); done; done
    files+=("$out/$shape/variants.png")
    montage -label '%t' -pointsize 14 "${files[@]}" -tile 6x -geometry +6+6 -resize 50% "$out/sheet-$shape.png"
    echo "room-contact-sheet: $out/sheet-$shape.png"
  fi
done

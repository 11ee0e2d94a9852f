#!/usr/bin/env bash
# Draws the example house-ad pictures in content/remote/ads with ImageMagick and
# the game's own OFL fonts: a soft gradient, a rounded card, a row of letter
# tiles and the advertised app's name. Run again after changing a design.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/remote/ads"
title=/usr/share/fonts/opentype/lobster/lobster.otf
body=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf

# picture NAME WIDTH HEIGHT TOP BOTTOM CARD TILE INK LETTERS TITLE LINE
picture() {
  local file=$1 w=$2 h=$3 top=$4 bottom=$5 card=$6 tile=$7 ink=$8 letters=$9 name=${10} line=${11}
  local cx=$((w / 2)) n=${#letters} size=$((w / 7)) gap=$((w / 40)) ty=$((h * 36 / 100))
  local row=$((n * size + (n - 1) * gap))
  local x0=$(((w - row) / 2))
  local tiles=()
  for ((i = 0; i < n; i++)); do
    local x=$((x0 + i * (size + gap)))
    tiles+=(-fill "#00000030" -draw "roundrectangle $((x + 4)),$((ty + 8)) $((x + size + 4)),$((ty + size + 8)) 18,18")
    tiles+=(-fill "$tile" -draw "roundrectangle $x,$ty $((x + size)),$((ty + size)) 18,18")
    tiles+=(-fill "$ink" -font "$body" -pointsize $((size * 6 / 10)) -gravity northwest
            -annotate "+$((x + size * 27 / 100))+$((ty + size * 12 / 100))" "${letters:i:1}")
  done
  convert -size "${w}x${h}" "gradient:${top}-${bottom}" \
    -fill "#FFFFFF22" -draw "circle $((w * 8 / 10)),$((h / 8)) $((w * 8 / 10 + w / 4)),$((h / 8))" \
    -fill "#FFFFFF18" -draw "circle $((w / 6)),$((h * 7 / 8)) $((w / 6 + w / 3)),$((h * 7 / 8))" \
    -fill "#00000022" -draw "roundrectangle $((w / 12 + 6)),$((h / 10 + 10)) $((w - w / 12 + 6)),$((h - h / 10 + 10)) 40,40" \
    -fill "$card" -draw "roundrectangle $((w / 12)),$((h / 10)) $((w - w / 12)),$((h - h / 10)) 40,40" \
    "${tiles[@]}" \
    -gravity north -fill "$ink" -font "$title" -pointsize $((w / 9)) -annotate "+0+$((h * 17 / 100))" "$name" \
    -font "$body" -pointsize $((w / 22)) -annotate "+0+$((h * 62 / 100))" "$line" \
    -fill "$tile" -draw "roundrectangle $((cx - w / 4)),$((h * 72 / 100)) $((cx + w / 4)),$((h * 72 / 100 + h / 11)) 30,30" \
    -fill "$ink" -pointsize $((w / 18)) -annotate "+0+$((h * 72 / 100 + h / 40))" "Play free" \
    -quality 86 -strip "$out/$file"
}

picture Ad0.jpg 600 900 "#BFE3A5" "#5E9E6E" "#FFF8EC" "#F6C667" "#3E5C3A" LEAF "Garden Words" "Spell your way through the seasons"
picture Ad1.jpg 720 1280 "#9ED8F0" "#3F6FB5" "#F3FAFF" "#7FD1C7" "#1F3A5F" WAVE "Ocean Letters" "Dive for words in a calm blue sea"
picture Ad2.jpg 600 900 "#FFD9A8" "#E0795A" "#FFF6EA" "#F4A261" "#6B3A2A" BAKE "Cozy Kitchen" "Cook up words, one recipe at a time"

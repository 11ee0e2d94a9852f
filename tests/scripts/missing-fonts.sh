#!/usr/bin/env bash
# missing-fonts.sh WORDNEST CONTENT: a content folder without one of the game's
# fonts is a broken install: the game must name the missing file and exit 3
# before it opens any screen (rather than draw every text in it blank).
set -euo pipefail
bin="$1"; content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
rm "$work/content/fonts/lobster.otf"
: >"$work/content/fonts/Quicksand-Medium.ttf"
status=0
"$bin" --headless --content "$work/content" --data-dir "$work/data" >"$work/out" 2>&1 || status=$?
if [[ $status -ne 3 ]]; then
  echo "expected exit 3 for missing fonts, got $status" >&2
  cat "$work/out" >&2
  exit 1
fi
for f in fonts/lobster.otf fonts/Quicksand-Medium.ttf; do
  if ! grep -q "these font files are missing: .*$f" "$work/out"; then
    echo "the message does not name $f:" >&2
    cat "$work/out" >&2
    exit 1
  fi
done
if grep -q "Quicksand-Bold" "$work/out"; then
  echo "a font that is there was named as missing" >&2
  exit 1
fi

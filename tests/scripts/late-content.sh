#!/usr/bin/env bash
# late-content.sh WORDNEST CONTENT LATE_LIST SCRIPT SHOTS: plays SCRIPT (through
# run-script.sh) on a copy of CONTENT without the files LATE_LIST names, and
# with that list as the folder's late.txt: the first screens as a browser's
# first visit has them until those files arrive. The script must pass as it
# does with the whole folder, and the log must not name a held-back file (a
# missing late file is nobody's fault, and never a line per frame).
set -euo pipefail
bin="$1"; content="$2"; list="$3"; script="$4"; shots="$5"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
held=0
while IFS= read -r rel; do
  [ -n "$rel" ] || continue
  rm "$work/content/$rel"
  held=$((held + 1))
done <"$list"
[ "$held" -gt 0 ] || { echo "the late list $list names no file" >&2; exit 1; }
cp "$list" "$work/content/late.txt"
status=0
"$here/run-script.sh" "$bin" "$script" "$shots" --content "$work/content" >"$work/log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  cat "$work/log" >&2
  echo "the script failed with $held late files held back (exit $status)" >&2
  exit 1
fi
named=""
while IFS= read -r rel; do
  [ -n "$rel" ] || continue
  if grep -qF -- "$(basename "$rel")" "$work/log"; then named="$named $rel"; fi
done <"$list"
if [ -n "$named" ]; then
  grep -F -f <(sed 's#.*/##' "$list" | sed '/^$/d') "$work/log" | head -20 >&2
  echo "the log names held-back files:$named" >&2
  exit 1
fi
echo "passed with $held late files held back"

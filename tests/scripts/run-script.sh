#!/usr/bin/env bash
# run-script.sh WORDNEST SCRIPT SHOTS_DIR [GAME OPTIONS...]: runs one end-to-end
# script on a fresh data folder (with the options, e.g. --window 768x1024), then
# checks the stored keys listed in SCRIPT's .prefs file.
set -euo pipefail
bin="$1"; script="$2"; shots="$3"
shift 3
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$shots"
(cd "$shots" && "$bin" --headless --data-dir "$data" --script "$script" --timeout 900 "$@")
expect="${script%.wns}.prefs"
if [ -f "$expect" ]; then
  dump="$("$bin" prefs --data-dir "$data" dump)"
  status=0
  while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    if ! grep -Fxq -- "$line" <<<"$dump"; then
      echo "missing after the script: $line" >&2
      status=1
    fi
  done < "$expect"
  if [ $status -ne 0 ]; then
    echo "stored keys were:" >&2
    echo "$dump" >&2
  fi
  exit $status
fi

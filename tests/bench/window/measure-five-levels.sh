#!/usr/bin/env bash
# measure-five-levels.sh BIN: peak memory (max RSS) and time of the script that
# wins the first five story levels, headless, on a fresh data folder.
set -euo pipefail
BIN="$(realpath "$1")"
here="$(cd "$(dirname "$0")/../.." && pwd)"
D=$(mktemp -d)
trap 'rm -rf "$D"' EXIT
cd "$D"
/usr/bin/time -f "max RSS %M KB, %e s wall, %U s user" \
  "$BIN" --headless --data-dir "$D/data" --script "$here/scripts/level_five.wns" --timeout 600 2>&1 >/dev/null | tail -1

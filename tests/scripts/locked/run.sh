#!/usr/bin/env bash
# run.sh WORDNEST DIR: a level is won while another process holds the store's
# write lock past the quit; the next start must see the progress, and the log
# must say once that it was kept and once that it was merged.
set -euo pipefail
bin="$1"; here="$2"
python3 -c 'import sqlite3' 2>/dev/null || { echo "needs python3 with its sqlite3 module"; exit 77; }
data="$(mktemp -d)"
logs="$(mktemp -d)"
trap 'rm -rf "$data" "$logs"' EXIT
game() { "$bin" --headless --data-dir "$data" --timeout 300 --script "$here/$1" 2>"$logs/$1.log" || {
  cat "$logs/$1.log" >&2; echo "$1 failed" >&2; exit 1; }; }
lines() { grep -c -- "$2" "$logs/$1.log" || true; }

game setup.wns

# The holder takes the write lock, says so, and keeps it until its input closes.
coproc HOLDER { python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
print("held", flush=True)
sys.stdin.read()
db.execute("ROLLBACK")
' "$data/prefs.sqlite3"; }
read -r said <&"${HOLDER[0]}"
[ "$said" = held ] || { echo "the helper could not take the lock" >&2; exit 1; }

game win.wns
exec {HOLDER[1]}>&-
wait "$HOLDER_PID"
kept=$(lines win.wns "unsaved value(s) in prefs.sqlite3.unsaved")
[ "$kept" = 1 ] || { cat "$logs/win.wns.log" >&2; echo "expected one line saying the progress was kept, saw $kept" >&2; exit 1; }

game check.wns
merged=$(lines check.wns "that a quit could not write")
[ "$merged" = 1 ] || { cat "$logs/check.wns.log" >&2; echo "expected one line saying it was merged, saw $merged" >&2; exit 1; }
[ ! -e "$data/prefs.sqlite3.unsaved" ] || { echo "the side file outlived its merge" >&2; exit 1; }
dump="$("$bin" prefs --data-dir "$data" dump)"
grep -Fxq "LastUnlockedLevel int 4" <<<"$dump" || { echo "$dump" >&2; echo "the file lacks the won level" >&2; exit 1; }

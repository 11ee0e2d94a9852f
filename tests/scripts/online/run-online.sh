#!/usr/bin/env bash
# run-online.sh WORDNEST DEVSERVER SCRIPT SHOTS_DIR: starts the development
# server on a free loopback port, runs one end-to-end script against it on a
# fresh data folder (every server address handed over with --setting), checks
# the stored keys in SCRIPT's .prefs file, and stops the server it started.
# A first line "# devserver: ARGS" in SCRIPT passes ARGS to the server.
set -euo pipefail
bin="$1"; devserver="$2"; script="$3"; shots="$4"
data="$(mktemp -d)"
log="$(mktemp)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$data" "$log"
}
trap cleanup EXIT
args="$(sed -n '1s/^# devserver: //p' "$script")"
# shellcheck disable=SC2086
"$devserver" --port 0 $args >"$log" 2>&1 &
server_pid=$!
for _ in $(seq 1 200); do
  grep -q 'serving' "$log" && break
  sleep 0.05
done
url="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" | head -1)"
if [ -z "$url" ]; then
  echo "the development server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
mkdir -p "$shots"
(cd "$shots" && "$bin" --headless --data-dir "$data" --script "$script" --timeout 900 \
  --setting "remoteConfigIndexUrl=$url/index.plist" --setting "ipLookupEndpoint=$url" \
  --setting "adServerUrl=$url" --setting "houseAdIndexUrl=$url/ads/AdsIndex.plist" \
  --setting "houseAdDefaultPictureUrl=$url/ads/Ad0.jpg")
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
  [ $status -eq 0 ] || { echo "stored keys were:" >&2; echo "$dump" >&2; }
  exit $status
fi

#!/usr/bin/env bash
# offline-start.sh WORDNEST: a start that can reach no server (every address
# setting points at a closed port) says so in one line, plays on the offline
# defaults, and lists none of the failed requests one by one.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dead="http://127.0.0.1:1" # a port below 1024 that nothing of a test machine serves
cat >"$work/start.wns" <<'EOF'
# Long enough for the house ads' index (asked for 5 s after the start) and the
# ad placements' second round of loads.
wait-real 9
expect-pref canRate NO
expect-pref rateCounter 5
expect-pref CanShowPopupAds 0
quit
EOF
status=0
"$bin" --headless --data-dir "$work/data" --script "$work/start.wns" --timeout 600 \
  --setting "remoteConfigIndexUrl=$dead/index.plist" --setting "ipLookupEndpoint=$dead" \
  --setting "adServerUrl=$dead" --setting "houseAdIndexUrl=$dead/ads/AdsIndex.plist" \
  --setting "houseAdDefaultPictureUrl=$dead/ads/Ad0.jpg" >"$work/out" 2>&1 || status=$?
fail() {
  echo "$1" >&2
  cat "$work/out" >&2
  exit 1
}
[[ $status -eq 0 ]] || fail "the offline start's script failed (status $status)"
offline=$(grep -c "Network: cannot reach $dead (.*); the game is offline and runs on its defaults" "$work/out" || true)
[[ $offline -eq 1 ]] || fail "expected one line saying the game is offline, got $offline"
refused=$(grep -c "Couldn't connect" "$work/out" || true)
[[ $refused -eq 1 ]] || fail "expected the refused connection in that one line only, got $refused lines"
if grep -E "no fill for|failed to load|Failed to download|failed to Getting|encountered with an error|download Fail" "$work/out" >&2; then
  fail "a request that could not reach the server was still listed on its own"
fi

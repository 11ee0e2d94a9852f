#!/usr/bin/env bash
# deb-install.sh BUILD_DIR SCRIPT: builds the .deb from BUILD_DIR with cpack,
# checks its declared dependencies, unpacks it into an empty folder root and
# starts the game from there headless with SCRIPT (which wins a level). The
# unpacked game must find its content on its own (../share/wordnest), so the
# build folder plays no part once the package is made.
set -euo pipefail
build="$1"; script="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2; exit 1; }
deb="$(ls "$tmp"/out/*.deb)"
info="$(dpkg-deb --info "$deb")"
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl; do
  grep -q "Depends:.*$dep" <<<"$info" || { echo "the package does not declare $dep" >&2; echo "$info" >&2; exit 1; }
done
files="$(dpkg-deb --contents "$deb")"
grep -q './usr/share/applications/wordnest.desktop' <<<"$files" || { echo "no .desktop entry" >&2; exit 1; }
grep -q './usr/share/icons/hicolor/256x256/apps/wordnest.png' <<<"$files" || { echo "no icon" >&2; exit 1; }
root="$tmp/root"
dpkg -x "$deb" "$root"
# Nothing of the build tree may be reachable: run with a clean environment.
unset WORDNEST_CONTENT
cp "$script" "$tmp/win.wns"
cd "$tmp"
env -u WORDNEST_CONTENT "$root/usr/bin/wordnest" --headless --data-dir "$tmp/data" --script "$tmp/win.wns" --timeout 600
"$root/usr/bin/wordnest" prefs --data-dir "$tmp/data" get LastUnlockedLevel | grep -qx '1' || {
  echo "the level was not recorded as won" >&2; exit 1; }
# A folder without the game's content: one sentence, a failure status, no store written.
mkdir "$tmp/empty"
set +e
msg="$("$root/usr/bin/wordnest" --headless --content "$tmp/empty" --data-dir "$tmp/data2" 2>&1)"
rc=$?
set -e
[ $rc -ne 0 ] || { echo "--content with an empty folder succeeded" >&2; exit 1; }
[ "$(wc -l <<<"$msg")" -eq 1 ] || { echo "expected one line, got: $msg" >&2; exit 1; }
grep -q "has no settings.json" <<<"$msg" || { echo "unexpected message: $msg" >&2; exit 1; }
[ ! -e "$tmp/data2" ] || { echo "the store folder was written" >&2; exit 1; }
echo "installed package won a level: $(basename "$deb")"

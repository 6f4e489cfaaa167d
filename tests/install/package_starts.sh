#!/usr/bin/env bash
# Builds the .deb of the build folder given, unpacks it into a temporary root and starts the
# game from there, headless: it must find its assets in that root, not in the source tree.
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/pa-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A fast compression: this checks the package's contents, not its size.
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/out/*.deb)
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/pitcharcade usr/share/pitch-arcade/assets/rigs/figure.xml \
         usr/share/applications/pitch-arcade.desktop usr/share/icons/hicolor/256x256/apps/pitch-arcade.png; do
  [ -e "$work/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || { echo "the package does not depend on SDL"; exit 1; }
game="$work/root/usr/bin/pitcharcade"
# Read whole: grep -q stops reading at its match, and a help longer than one pipe write would
# then end in SIGPIPE, which pipefail takes for a failure.
help=$("$game" --help)
grep -q "$work/root/usr/share/pitch-arcade/assets" <<<"$help" || { echo "the installed game looks elsewhere for its assets"; exit 1; }
out=$(ASAN_OPTIONS=detect_leaks=0 "$game" --headless --scene Stadium1 --seconds 3 --events --data-dir "$work/data")
echo "$out" | grep -q '"event":"scene","index":2' || { echo "no match scene"; echo "$out" | head; exit 1; }
echo "$out" | grep -q '"event":"ball"' || { echo "no ball in the match"; exit 1; }
echo "the installed game started from $work/root"

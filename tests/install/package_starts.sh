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

# The house adverts come from the installed assets too. With the source tree's and the build
# tree's copies hidden (in a mount namespace of this check's own, where one may be made), a
# rewarded advert on the team-selection screen shows and pays its 10 fame.
source=$(cd "$(dirname "$0")/../.." && pwd)
hide=()
if unshare -m true 2>/dev/null; then
  hide=(unshare -m sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide
        "$source/assets" "$(cd "$build" && pwd)")
else
  echo "no mount namespace here: the advert check runs with the source tree in sight"
fi
ads="$work/ads"
"$game" --data-dir "$ads" --set AdsConsent=yes >/dev/null
printf '3.0 down q\n3.1 up q\n' >"$work/reward.txt"
out=$(ASAN_OPTIONS=detect_leaks=0 "${hide[@]}" "$game" --headless --scene SelectTeams --seconds 4 --events \
      --input-script "$work/reward.txt" --data-dir "$ads")
grep -q '"kind":"rewarded","result":"shown"' <<<"$out" || { echo "the installed game shows no advert"; grep '"ad"' <<<"$out"; exit 1; }
[ "$("$game" --data-dir "$ads" --get fame)" = 10 ] || { echo "the installed game's rewarded advert paid no fame"; exit 1; }
echo "the installed game started from $work/root and showed a house advert"

#!/usr/bin/env bash
# Builds the .deb of the build folder given (twice: the same bytes each time), unpacks it into a temporary root and checks it the
# way Debian installs it: every file where Debian's rules put it, the package's own documents,
# a stripped and hardened game, one version everywhere, a manual page with the flags of --help,
# valid desktop and software-centre entries. Then it starts the game from that root, headless:
# it must find its assets in that root, not in the source tree.
# Each check is one function below; the list at the end runs them in order.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/pa-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
root="$work/root"
fail() {
  echo "$*"
  exit 1
}

make_package() {
  # A fast compression: this checks the package's contents, not its size.
  (cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
  }
  deb=$(ls "$work"/out/*.deb)
  dpkg-deb --field "$deb" Package Version Depends Recommends
  dpkg-deb -x "$deb" "$root"
  game="$root/usr/games/pitcharcade"
}

# A second package of the same build is the same file, byte for byte (its times are the last
# commit's, not the clock's).
check_reproducible() {
  sleep 1
  (cd "$build" && cpack -G DEB -B "$work/again" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack-again.log" 2>&1) || {
    cat "$work/cpack-again.log"
    exit 1
  }
  cmp "$deb" "$work"/again/*.deb || fail "two packages of one build differ"
}

check_files() {
  local f
  for f in usr/games/pitcharcade usr/share/pitch-arcade/assets/rigs/figure.xml \
           usr/share/applications/pitch-arcade.desktop usr/share/pitch-arcade/assets/Icons/window.png \
           usr/share/man/man6/pitcharcade.6.gz usr/share/doc/pitch-arcade/copyright \
           usr/share/doc/pitch-arcade/changelog.gz usr/share/doc/pitch-arcade/README.md.gz \
           usr/share/doc/pitch-arcade/controls.md.gz; do
    [ -e "$root/$f" ] || fail "missing from the package: $f"
  done
  # The icon at the sizes Debian's games ship, each as large as its folder says.
  local size
  for size in 16 22 24 32 48 64 128 256 512; do
    f="usr/share/icons/hicolor/${size}x${size}/apps/pitch-arcade.png"
    [ -e "$root/$f" ] || fail "missing from the package: $f"
    file "$root/$f" | grep -q ", $size x $size," || fail "$f is not $size x $size: $(file -b "$root/$f")"
  done
  [ ! -e "$root/usr/bin" ] || fail "the package still puts something in /usr/bin: a game goes to /usr/games"
  metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null) || fail "no AppStream metainfo in the package"
  [ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "more than one metainfo file: $metainfo"
}

check_control() {
  local depends recommends
  depends=$(dpkg-deb --field "$deb" Depends)
  recommends=$(dpkg-deb --field "$deb" Recommends)
  grep -q libsdl2 <<<"$depends" || fail "the package does not depend on SDL"
  # A package named twice (Depends and Recommends) is a mistake lintian does not catch.
  local p
  for p in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$recommends"); do
    if grep -qE "(^|, )$p( |,|$)" <<<"$depends"; then fail "$p is in both Depends and Recommends"; fi
  done
  [ "$(dpkg-deb --field "$deb" Description | wc -l)" -gt 2 ] || fail "the package has no long description"
  [ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the package is not in section games"
}

# The version is the project's: the package, the game, the changelog and the metadata say it.
check_version() {
  local version
  version=$(dpkg-deb --field "$deb" Version)
  [ "$("$game" --version)" = "pitcharcade $version" ] || fail "--version says '$("$game" --version)', the package $version"
  gzip -dc "$root/usr/share/doc/pitch-arcade/changelog.gz" | sed -n 1p | grep -qF "pitch-arcade ($version) " ||
    fail "the changelog's newest entry is not $version"
  grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
}

check_copyright() {
  local c="$root/usr/share/doc/pitch-arcade/copyright"
  sed -n 1p "$c" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
  grep -q "^Files: \*$" "$c" && grep -q "^Files: assets/\*" "$c" || fail "the copyright file does not cover the game and its assets"
  # Every licence a Files paragraph names is spelled out in a License paragraph of its own.
  local missing
  missing=$(awk 'BEGIN { RS = "" }
    /^Files:/ { if (match($0, /\nLicense: [^\n]+/)) used[substr($0, RSTART + 10, RLENGTH - 10)] = 1 }
    /^License:/ { if (split($0, line, "\n") > 1) given[substr(line[1], 10)] = 1 }
    END { for (l in used) if (!(l in given)) print l }' "$c")
  [ -z "$missing" ] || fail "the copyright file names licences without their text: $missing"
}

# Stripped, and built with Debian's hardening: PIE, relocations read-only (relro) and bound at
# start (now), the stack protector, and fortified libc calls (left out of a sanitizer build,
# which does not support them).
check_hardening() {
  # Read whole, as --help below: grep -q leaves a pipe early.
  local headers symbols
  headers=$(readelf -hlSdW "$game")
  symbols=$(readelf --dyn-syms -W "$game")
  if grep -q '\.symtab' <<<"$headers"; then fail "the packaged game is not stripped"; fi
  grep -q 'Type:.*DYN' <<<"$headers" || fail "the packaged game is not position independent (PIE)"
  grep -q 'FLAGS_1.*PIE' <<<"$headers" || fail "the packaged game is not flagged PIE"
  grep -q 'BIND_NOW' <<<"$headers" || fail "the packaged game is not linked with -z now"
  grep -q 'GNU_RELRO' <<<"$headers" || fail "the packaged game is not linked with -z relro"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "the packaged game has no stack protector"
  if ! grep -q '__asan_init' <<<"$symbols"; then
    grep -qE '__[a-z]+_chk' <<<"$symbols" || fail "the packaged game calls no fortified libc function"
  fi
}

# The manual page is made from --help: every flag --help lists has its entry there.
check_manual() {
  local page flag
  page=$(gzip -dc "$root/usr/share/man/man6/pitcharcade.6.gz")
  grep -q '^\.TH pitcharcade 6 ' <<<"$page" || fail "the manual page is not pitcharcade(6)"
  grep -q '^pitcharcade \\- ' <<<"$page" || fail "the manual page has no NAME line"
  for flag in $(grep -oE '^  --[a-z-]+' <<<"$help"); do
    grep -qE "^\\.B ${flag//-/\\\\-}( |$)" <<<"$page" || fail "the manual page lacks $flag"
  done
  grep -qE '^\.TH pitcharcade 6 "[0-9]{4}-[0-9]{2}-[0-9]{2}" ' <<<"$page" || fail "the manual page has no date"
  local heading variable doc plain
  for heading in DESCRIPTION OPTIONS CONTROLS ENVIRONMENT FILES "SEE ALSO"; do
    grep -qx "\.SH $heading" <<<"$page" || fail "the manual page has no $heading"
  done
  plain=$(sed 's/\\-/-/g' <<<"$page")
  for variable in XDG_DATA_HOME XDG_CONFIG_HOME LP_NUM_THREADS SDL_VIDEODRIVER SDL_AUDIODRIVER \
                  SDL_GAMECONTROLLERCONFIG SDL_GAMECONTROLLERCONFIG_FILE; do
    grep -qx "\.B $variable" <<<"$plain" || fail "the manual's ENVIRONMENT lacks $variable"
  done
  # Every document it names is in the package, and none in the source tree's docs/.
  if grep -qE '(^|[ (])docs/' <<<"$plain"; then fail "the manual page names the source tree's docs/"; fi
  for doc in $(grep -oE '/usr/share/doc/pitch-arcade/[A-Za-z0-9._-]+' <<<"$plain" | sort -u); do
    [ -e "$root$doc" ] || fail "the manual page names $doc, which the package lacks"
  done
}

# The desktop entry and the software-centre metadata agree with each other and with Debian's
# validators; the screenshots it names are the ones in docs/.
check_metadata() {
  local id desktop shot
  id=$(basename "$metainfo" .metainfo.xml)
  grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's file name is not its id $id"
  desktop=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [ -e "$root/usr/share/applications/$desktop" ] || fail "the metainfo launches $desktop, which the package lacks"
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
  # Screenshots and a homepage only at addresses the owner set (PA_SCREENSHOTS_URL, PA_HOMEPAGE),
  # never at the stand-in domain; each picture named is one of the repository's.
  if grep -qE '<(image|url)[^>]*>[^<]*example\.org' "$metainfo"; then fail "the metainfo names an example.org address"; fi
  local base
  base=$(sed -n 's/^PA_SCREENSHOTS_URL:STRING=//p' "$build/CMakeCache.txt")
  for shot in $(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo"); do
    [ -e "$source_dir/docs/${shot#"${base%/}/"}" ] || fail "the metainfo shows $shot, which is not in the repository's docs/"
  done
  if [ -n "$base" ]; then grep -q '<image>' "$metainfo" || fail "PA_SCREENSHOTS_URL is set but the metainfo has no screenshots"; fi
  grep -qx 'Exec=pitcharcade' "$root/usr/share/applications/$desktop" || fail "the desktop entry does not start pitcharcade"
  # The validators come with scripts/bootstrap.sh; without them these two checks are left out.
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/$desktop" || fail "desktop-file-validate refuses $desktop"
  else
    echo "no desktop-file-validate here: the desktop entry is not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --pedantic --no-net "$root" || fail "appstreamcli refuses the package's metadata"
  else
    echo "no appstreamcli here: the metainfo is not validated"
  fi
}

check_starts() {
  grep -q "$root/usr/share/pitch-arcade/assets" <<<"$help" || fail "the installed game looks elsewhere for its assets"
  local out
  out=$(ASAN_OPTIONS=detect_leaks=0 "$game" --headless --scene Stadium1 --seconds 3 --events --data-dir "$work/data")
  grep -q '"event":"scene","index":2' <<<"$out" || fail "no match scene: $(head <<<"$out")"
  grep -q '"event":"ball"' <<<"$out" || fail "no ball in the match"
}

# The house adverts come from the installed assets too. With the source tree's and the build
# tree's copies hidden (in a mount namespace of this check's own, where one may be made), a
# rewarded advert on the team-selection screen shows and pays its 10 fame.
check_house_advert() {
  local hide=() ads="$work/ads" out
  if unshare -m true 2>/dev/null; then
    hide=(unshare -m sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide
          "$source_dir/assets" "$(cd "$build" && pwd)")
  else
    echo "no mount namespace here: the advert check runs with the source tree in sight"
  fi
  "$game" --data-dir "$ads" --set AdsConsent=yes >/dev/null
  printf '3.0 down q\n3.1 up q\n' >"$work/reward.txt"
  out=$(ASAN_OPTIONS=detect_leaks=0 "${hide[@]}" "$game" --headless --scene SelectTeams --seconds 4 --events \
        --input-script "$work/reward.txt" --data-dir "$ads")
  grep -q '"kind":"rewarded","result":"shown"' <<<"$out" || fail "the installed game shows no advert: $(grep '"ad"' <<<"$out")"
  [ "$("$game" --data-dir "$ads" --get fame)" = 10 ] || fail "the installed game's rewarded advert paid no fame"
}

make_package
check_reproducible
check_files
# Read whole: grep -q stops reading at its match, and a help longer than one pipe write would
# then end in SIGPIPE, which pipefail takes for a failure.
help=$("$game" --help)
check_control
check_version
check_copyright
check_hardening
check_manual
check_metadata
check_starts
check_house_advert
echo "the installed game started from $root and showed a house advert"

#!/usr/bin/env bash
# The game's window as a desktop sees it, under Xvfb: its class (WM_CLASS) is the desktop
# entry's id, which the entry names as its StartupWMClass too, so a shell puts the window
# under the menu's entry; and the window carries its own icon (_NET_WM_ICON, 128 x 128).
#   window_identity.sh GAME SOURCE_DIR
set -euo pipefail
game=$1
source_dir=$2
entry="$source_dir/packaging/pitch-arcade.desktop"
id=$(basename "$entry" .desktop)
fail() {
  echo "$*"
  exit 1
}
grep -qx "StartupWMClass=$id" "$entry" || fail "the desktop entry's StartupWMClass is not its id $id"
for tool in xvfb-run xprop xwininfo; do
  command -v $tool >/dev/null || { echo "no $tool here (scripts/bootstrap.sh installs it): skipped"; exit 0; }
done
work=$(mktemp -d /tmp/pa-window-XXXXXX)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
  bash -c '
    "$1" --windowed --seconds 30 --data-dir "$2/data" >"$2/game.log" 2>&1 &
    game=$!
    for _ in $(seq 100); do
      window=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Pitch Arcade\".*/\1/p" | head -1)
      [ -n "$window" ] && break
      sleep 0.2
    done
    [ -n "$window" ] || { echo "no window named Pitch Arcade"; cat "$2/game.log"; kill $game; exit 1; }
    sleep 1
    xprop -id "$window" WM_CLASS >"$2/class"
    xprop -id "$window" -notype 32c _NET_WM_ICON | head -c 200 >"$2/icon"
    kill $game
    wait $game || true
  ' window "$game" "$work"
cat "$work/class"
grep -qx "WM_CLASS(STRING) = \"$id\", \"$id\"" "$work/class" || fail "the window's class is not the entry's id $id"
grep -q '^_NET_WM_ICON = 128, 128, ' "$work/icon" || fail "the window has no 128 x 128 icon: $(cat "$work/icon")"
echo "the window's class is $id and it carries its icon"

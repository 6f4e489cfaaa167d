#!/usr/bin/env bash
# Hostile-input probes of docs/hardening.md, one at a time:
#   tools/probe.sh pictures BUILD W H   every PNG of an installed copy claims W x H pixels
#   tools/probe.sh store GAME           settings.db of each damaged shape, fame 120 in it
#   tools/probe.sh full-disk GAME       each file the game writes, on a full 256 KiB tmpfs (root)
#   tools/probe.sh two-games GAME [N]   N rounds of two games on one folder, each taking a reward
# BUILD is a build folder (installed into a temporary prefix), GAME an executable.
set -uo pipefail
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
work=$(mktemp -d /tmp/pa-probe-XXXXXX)
trap 'mountpoint -q "$work/disk" 2>/dev/null && umount "$work/disk"; rm -rf "$work"' EXIT

pictures() {
  local build=$1 w=$2 h=$3
  cmake --install "$build" --prefix "$work/root" >/dev/null
  # The size in the header is rewritten and its checksum made good again: only the size lies.
  python3 - "$work/root/share/pitch-arcade/assets" "$w" "$h" <<'PY'
import glob, struct, sys, zlib
for f in glob.glob(sys.argv[1] + "/**/*.png", recursive=True):
    b = bytearray(open(f, "rb").read())
    if b[12:16] == b"IHDR":
        b[16:24] = struct.pack(">II", int(sys.argv[2]), int(sys.argv[3]))
        b[29:33] = struct.pack(">I", zlib.crc32(bytes(b[12:29])))
        open(f, "wb").write(b)
PY
  local game
  game=$(find "$work/root" -type f -name pitcharcade | head -1)
  "$game" --data-dir "$work/data" --set AdsConsent=yes >/dev/null
  printf '3.0 down q\n3.1 up q\n' >"$work/q.txt"
  timed() {
    local what=$1
    shift
    /usr/bin/time -f "$what: %e s, %M KB peak, exit %x" "$game" "$@" --data-dir "$work/data" >/dev/null 2>"$work/err"
    echo "$(tail -1 "$work/err"); $(grep -c 'claims' "$work/err") lines naming a refused size"
  }
  timed "headless match, 10 s" --headless --scene 2 --seconds 10
  timed "drawn match, 30 frames and a screenshot" --headless --scene 2 --frames 30 --screenshot "$work/shot.png"
  timed "rewarded advert, headless" --headless --scene SelectTeams --seconds 4 --input-script "$work/q.txt"
}

store() {
  local game=$1 name
  declare -A shapes=(
    [no-primary-key]="CREATE TABLE settings (key TEXT, value); INSERT INTO settings VALUES ('fame', 120);"
    [key-of-another-type]="CREATE TABLE settings (key INTEGER PRIMARY KEY, value); INSERT INTO settings VALUES (7, 120);"
    [a-view]="CREATE TABLE kept (key TEXT PRIMARY KEY, value); INSERT INTO kept VALUES ('fame', 120);
              CREATE VIEW settings AS SELECT key, value FROM kept;"
    [aborting-trigger]="CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);
                        INSERT INTO settings VALUES ('fame', 120);
                        CREATE TRIGGER no BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
    [index-off-its-table]="CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);
                           INSERT INTO settings VALUES ('fame', 120);"
  )
  for name in $(printf '%s\n' "${!shapes[@]}" | sort); do
    local d="$work/$name"
    mkdir -p "$d"
    python3 - "$d/settings.db" "${shapes[$name]}" "$name" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); db.executescript(sys.argv[2]); db.commit(); db.close()
if sys.argv[3] == "index-off-its-table":  # the key's copy in the index (page 3): quick_check passes
    b = bytearray(open(sys.argv[1], "rb").read()); i = b.index(b"fame", 8192); b[i + 3] = ord("f")
    open(sys.argv[1], "wb").write(b)
PY
    cp "$d/settings.db" "$work/original"
    "$game" --data-dir "$d" --set AdsConsent=no >/dev/null 2>&1
    local aside same kept saved
    aside=$(find "$d" -name 'settings.db.damaged-*' ! -name '*-wal' ! -name '*-shm' | head -1)
    same=$([ -n "$aside" ] && cmp -s "$work/original" "$aside" && echo yes || echo no)
    kept=$("$game" --data-dir "$d" --get fame 2>/dev/null || echo none)
    "$game" --data-dir "$d" --set fame=150 >/dev/null 2>&1
    saved=$?
    echo "$name: moved aside $([ -n "$aside" ] && echo yes || echo no), as it was: $same, fame read: $kept," \
      "--set fame=150 exit $saved"
  done
}

full_disk() {
  local game=$1
  mkdir -p "$work/disk" "$work/data"
  mount -t tmpfs -o size=256k none "$work/disk" || { echo "a tmpfs needs root"; return 1; }
  mkdir "$work/disk/data"
  "$game" --data-dir "$work/disk/data" --set AdsConsent=no >/dev/null
  dd if=/dev/zero of="$work/disk/fill" bs=4k 2>/dev/null
  attempt() {
    local what=$1 out code
    shift
    out=$("$game" "$@" 2>&1 >/dev/null)
    code=$?
    echo "$what: exit $code, $(grep -c . <<<"$out") line(s): $(head -1 <<<"$out")"
  }
  local m="$work/disk" d="$work/data"
  attempt "--screenshot" --headless --scene 2 --frames 30 --data-dir "$d" --screenshot "$m/shot.png"
  attempt "--record-input" --headless --scene 2 --frames 600 --autoplay --data-dir "$d" --record-input "$m/bot.txt"
  attempt "--record-video" --headless --scene 2 --frames 30 --data-dir "$d" --record-video "$m/match.mp4"
  attempt "--set, the store on the disk" --data-dir "$m/data" --set fame=5
  echo "left on the disk: $(cd "$m" && ls | grep -v -e '^fill$' -e '^data$' | tr '\n' ' ')"
}

two_games() {
  local game=$1 rounds=${2:-10} d="$work/two" i
  "$game" --data-dir "$d" --set AdsConsent=yes >/dev/null
  "$game" --data-dir "$d" --set fame=0 >/dev/null
  # Team selection's rewarded advert (+10 fame), taken 3 s in: both games read the store first.
  printf '3.0 down q\n3.1 up q\n' >"$work/q.txt"
  for i in $(seq "$rounds"); do
    for _ in 1 2; do
      "$game" --headless --scene SelectTeams --seconds 4 --input-script "$work/q.txt" --data-dir "$d" >/dev/null 2>&1 &
    done
    wait
  done
  echo "two games at once, $rounds rounds of a reward each: fame $("$game" --data-dir "$d" --get fame) of $((rounds * 20))"
}

case "${1:-}" in
  pictures) pictures "$2" "$3" "$4" ;;
  store) store "$2" ;;
  full-disk) full_disk "$2" ;;
  two-games) two_games "$2" "${3:-10}" ;;
  *) sed -n 2,7p "$0"; exit 2 ;;
esac

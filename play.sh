#!/usr/bin/env bash
# Builds a Release build and starts the game. Flags go to the game (see --help). PA_JOBS caps
# the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPA_BUILD_TESTS=OFF -DPA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target pitcharcade ${PA_JOBS:+-j "$PA_JOBS"}
headless=0
seeded=0
for a in "$@"; do
  [ "$a" = --headless ] && headless=1
  [ "$a" = --seed ] && seeded=1
done
# Each start plays other matches: a fresh seed unless one is given (--seed N repeats a run).
seed=()
[ $seeded -eq 1 ] || seed=(--seed $((RANDOM * 32768 + RANDOM)))
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display here (DISPLAY is not set); run ./play.sh on a desktop to play. Meanwhile the bot plays a match headless:"
  # Given no length, the match plays to its result (a second or so); its goals and the final
  # whistle tell how it went.
  [ ${#seed[@]} -eq 0 ] || echo "  (./play.sh ${seed[*]} plays this match again)"
  ./build/release/pitcharcade --scene 2 --headless --autoplay --events "${seed[@]}" "$@" |
    python3 -c '
import json, sys
names = {"home": "the bot (home)", "visiting": "the computer (visiting)"}
score, result = "0-0", None
for line in sys.stdin:
    try:
        e = json.loads(line)
    except ValueError:
        continue
    kind, t = e.get("event"), e.get("t", 0)
    if kind == "goal":
        score = e.get("score", score)
        print("  %5.0f s  goal for %s: %s" % (t, names.get(e.get("side"), "?"), score))
    elif kind == "result":
        result = e.get("result")
if result is None:
    print("  the run stopped before the final whistle, at %s" % score)
elif result == "draw":
    print("  final whistle: a draw, %s" % score)
else:
    print("  final whistle: %s wins, %s (home first)" % (names.get(result, result), score))
'
  exit "${PIPESTATUS[0]}"
fi
exec ./build/release/pitcharcade "${seed[@]}" "$@"

#!/usr/bin/env bash
# Builds a Release build and starts the game. Flags go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPA_BUILD_TESTS=OFF -DPA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target pitcharcade
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display found; running a short headless demo instead"
  exec ./build/release/pitcharcade --headless --seconds 5 --events "$@"
fi
exec ./build/release/pitcharcade "$@"

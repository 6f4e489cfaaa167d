#!/usr/bin/env bash
# Builds a Release build and starts the game. Flags go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPA_BUILD_TESTS=OFF -DPA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target pitcharcade
headless=0
limited=0
for a in "$@"; do
  case "$a" in
    --headless) headless=1 ;;
    --frames|--seconds) limited=1 ;;
  esac
done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display found; running a short headless demo instead"
  length=(--seconds 5)
  [ $limited -eq 1 ] && length=()
  exec ./build/release/pitcharcade --headless --events "${length[@]}" "$@"
fi
exec ./build/release/pitcharcade "$@"

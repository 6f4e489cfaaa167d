#!/usr/bin/env bash
# Builds the recorder and writes assets/Video/attract.mp4: seeded matches of our own engine
# (the bot against the computer) on three stadiums, drawn offscreen and encoded with FFmpeg.
# Run from anywhere; takes a minute or two.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DPA_BUILD_TESTS=OFF -DPA_BUILD_BENCH=OFF >/dev/null
cmake --build build/tools --target record_attract
mkdir -p assets/Video
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen build/tools/record_attract assets/Video/attract.mp4 --seed 7 "$@"

#!/usr/bin/env bash
# Builds the test build (AddressSanitizer + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPA_SANITIZE=ON \
  -DPA_BUILD_TESTS=ON -DPA_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 600)
# A few seconds of each fuzz target, when clang is there (docs/hardening.md runs them longer).
./tools/fuzz.sh 3

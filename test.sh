#!/usr/bin/env bash
# Builds the test build (AddressSanitizer + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
# PA_JOBS caps the build's and the tests' parallel jobs (a shared machine); all cores by default.
jobs=${PA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPA_SANITIZE=ON \
  -DPA_BUILD_TESTS=ON -DPA_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fuzz step runs whatever ctest said, and the script fails if either did.
tests=0
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 600) || tests=$?
# A few seconds of each fuzz target (docs/hardening.md runs them longer).
fuzz=0
./tools/fuzz.sh 3 || fuzz=$?
if [ "$tests" -ne 0 ] || [ "$fuzz" -ne 0 ]; then
  echo "test.sh: FAILED (ctest exit $tests, fuzz exit $fuzz)"
  exit 1
fi
echo "test.sh: every test and every fuzz target passed"

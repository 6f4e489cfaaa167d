#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for SECONDS (default 5) from its seed
# corpus in fuzz/corpus/<target>. New inputs go to build/fuzz/corpus/<target>, findings to
# build/fuzz/findings. Exit 1 on a finding or when the targets do not build; without clang it
# says so and exits 0 (scripts/bootstrap.sh installs clang and its fuzzer runtime). PA_JOBS
# caps the build's parallel jobs.
#   tools/fuzz.sh 600            ten minutes per target, all targets at once
#   tools/fuzz.sh 600 rig clips  only these
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: no clang++ here; the fuzz targets are skipped"
  exit 0
fi
mkdir -p build
# A clang without its fuzzer runtime (libclang-rt-*-dev) cannot build the targets: that is a
# failure, not a skip, so a broken step shows.
if ! cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >build/fuzz-build.log 2>&1 ||
   ! cmake --build build/fuzz -j "${PA_JOBS:-$(nproc 2>/dev/null || echo 2)}" >>build/fuzz-build.log 2>&1; then
  echo "fuzz: the targets do not build with this clang (build/fuzz-build.log):"
  tail -5 build/fuzz-build.log
  exit 1
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(input_script bindings team_file settings_store sound rig clips replay net_message lobby lan_beacon)
mkdir -p build/fuzz/findings
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  # libsndfile's Ogg Vorbis reader leaks about 6 KB on some malformed files (vorbis_info_init):
  # not what we look for, but over ten minutes of inputs it adds up to gigabytes.
  extra=(-rss_limit_mb=2048)
  leaks=1
  [ "$t" = sound ] && extra=(-detect_leaks=0 -rss_limit_mb=16384) && leaks=0
  ASAN_OPTIONS="detect_leaks=$leaks" "build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="build/fuzz/findings/$t-" "${extra[@]}" \
    "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: $(grep -E '^Done [0-9]+ runs' "build/fuzz/$t.log" | tail -1)"
  else
    failed=1
    echo "fuzz: $t FOUND A FAULT (build/fuzz/$t.log):"
    grep -E 'ERROR|SUMMARY|Test unit written' "build/fuzz/$t.log" | head -5
  fi
done
exit $failed

#!/usr/bin/env bash
# Builds the engine and the tests with AddressSanitizer, UBSan, array bound
# and standard-library checks, warnings as errors, and runs every test; then
# compiles the engine and the klova command optimised (Release, in
# build-release-check/), warnings as errors, since some warnings only show
# once the optimiser inlines. The benchmarks are not built (no test runs
# them; cmake -DKLOVA_BENCH=ON builds them).
# Usage: scripts/test.sh
# JOBS limits the parallel build and test jobs (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" test
build="$here/build-test"
jobs=${JOBS:-$(nproc)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKLOVA_SANITIZE=ON -DKLOVA_WERROR=ON -DKLOVA_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
release="$here/build-release-check"
cmake -S "$here" -B "$release" -DCMAKE_BUILD_TYPE=Release -DKLOVA_WERROR=ON -DKLOVA_TESTS=OFF \
  -DKLOVA_BENCH=OFF >/dev/null
cmake --build "$release" -j"$jobs" --target klova_engine klova_cli
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} ctest --output-on-failure -j"$jobs"

#!/usr/bin/env bash
# Builds the engine and the tests with AddressSanitizer, UBSan and array
# bound checks, warnings as errors, and runs every test. The benchmarks are
# not built (no test runs them; cmake -DKLOVA_BENCH=ON builds them).
# Usage: scripts/test.sh
# JOBS limits the parallel build and test jobs (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" test
build="$here/build-test"
jobs=${JOBS:-$(nproc)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKLOVA_SANITIZE=ON -DKLOVA_WERROR=ON -DKLOVA_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} ctest --output-on-failure -j"$jobs"

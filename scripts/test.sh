#!/usr/bin/env bash
# Builds the engine with AddressSanitizer, UBSan and array bound checks, and
# runs every test. Usage: scripts/test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build-test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKLOVA_SANITIZE=ON -DKLOVA_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} ctest --output-on-failure -j"$(nproc)"

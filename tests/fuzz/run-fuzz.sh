#!/usr/bin/env bash
# Runs each fuzz target for a short time, as part of the tests.
# Usage: tests/fuzz/run-fuzz.sh BINDIR [SECONDS]
#   BINDIR   where the fuzz targets were built (empty: they were not built,
#            because no clang++ was found; the test is then skipped)
#   SECONDS  time per target (default 30, or KLOVA_FUZZ_SECONDS)
# The corpus grows in BINDIR/../fuzz-run/corpus-<target> from one run to the
# next. A crash, a sanitizer report or an escaped exception fails the test;
# its reproducer is kept in BINDIR/../fuzz-run/findings/ (replay it:
# BINDIR/<target> <file>). An input that runs longer than 60 s is kept there
# too and reported as slow, without failing the test: the instrumented engine
# is about a hundred times slower than a Release build (a mutated model whose
# solves cut their steps down to the smallest, 1.3 s in Release, took 200 to
# 350 s here), so a time limit cannot tell a hang from a slow valid model on
# a machine of two cores. Replay a kept input with a Release build of klova
# to tell them apart; longer sessions (see the README) watch for hangs.
set -uo pipefail
bin=${1:-}
secs=${2:-${KLOVA_FUZZ_SECONDS:-30}}
src=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "$bin" ] || [ ! -x "$bin/fuzz_input" ]; then
  echo "fuzz: skipped (no clang++ found when the build was configured: the fuzz targets are not built)"
  exit 0
fi
work=$(cd "$bin/.." && pwd)/fuzz-run
mkdir -p "$work/findings" "$work/seeds-fuzz_input" "$work/seeds-fuzz_numbers"
cp "$src"/examples/*/*.inp "$src"/tests/data/quick-plane.inp "$work/seeds-fuzz_input/"
# fuzz_numbers: the first byte picks the model, then three bytes per change.
printf '\000' >"$work/seeds-fuzz_numbers/quick-plane"
printf '\001' >"$work/seeds-fuzz_numbers/all-options"
printf '\002' >"$work/seeds-fuzz_numbers/space-batter-si"
printf '\003' >"$work/seeds-fuzz_numbers/space-envelopes"
printf '\004' >"$work/seeds-fuzz_numbers/space-plate-cap"
printf '\005' >"$work/seeds-fuzz_numbers/plane-estimation"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export OMP_NUM_THREADS=${OMP_NUM_THREADS:-2}
failed=0
for target in fuzz_input fuzz_numbers; do
  corpus="$work/corpus-$target"
  mkdir -p "$corpus"
  log="$work/$target.log"
  if [ "$target" = fuzz_input ]; then
    opts=(-dict="$src/tests/fuzz/input.dict")
  else
    opts=(-max_len=64 -len_control=0)  # up to 21 changed numbers from the start
  fi
  "$bin/$target" -max_total_time="$secs" -timeout=60 -timeout_exitcode=70 -rss_limit_mb=4096 -print_final_stats=1 \
    "${opts[@]}" -artifact_prefix="$work/findings/$target-" "$corpus" "$work/seeds-$target" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ $status -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} runs in ${secs} s (${rate:-?} per second), no finding"
  elif [ $status -eq 70 ]; then
    echo "fuzz: $target: a run took over 60 s (slow under the instrumentation, or hung), kept in $work/findings:"
    ls -1 "$work/findings" | sed -n "/^$target-timeout/p"
  else
    echo "fuzz: $target FAILED (status $status); reproducer kept in $work/findings:"
    ls -1 "$work/findings" | sed -n "/^$target-/p"
    tail -n 60 "$log"
    failed=1
  fi
done
exit $failed

#!/usr/bin/env bash
# Peak resident memory of one analysis of the plane example model.
#
# Runs build/bin/klova (build it first, e.g. with scripts/run.sh) on a copy of
# examples/plane-soft-clay under /usr/bin/time -v and prints the peak
# resident set size. The work arrays reserve about 483 MB of address space;
# only the pages a run touches become resident, so the target is < 64 MB.
# Usage: bench/peak_rss.sh [KLOVA_BINARY]
# Exit status: 0 within the target, 1 above it, 2 when it cannot measure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
klova=${1:-$here/build/bin/klova}
limit_kb=$((64 * 1024))

if [ ! -x /usr/bin/time ]; then
  echo "peak_rss: /usr/bin/time is missing; install it with: apt-get install time" >&2
  exit 2
fi
if [ ! -x "$klova" ]; then
  echo "peak_rss: $klova not found; build it first (scripts/run.sh builds build/bin/klova)" >&2
  exit 2
fi

model="$here/examples/plane-soft-clay"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$model/." "$work/"

set +e
/usr/bin/time -v "$klova" "$work" >"$work/.stdout" 2>"$work/.time"
status=$?
set -e
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/.time")
if [ -z "$peak_kb" ]; then
  echo "peak_rss: no measurement (klova exit status $status)" >&2
  cat "$work/.time" >&2
  exit 2
fi
echo "model:        $(basename "$model")"
echo "klova exit:   $status"
echo "peak RSS:     $((peak_kb / 1024)) MB ($peak_kb kB; target < 64 MB)"
if [ "$peak_kb" -ge "$limit_kb" ]; then
  echo "peak_rss: above the 64 MB target" >&2
  exit 1
fi

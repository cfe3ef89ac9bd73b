#!/usr/bin/env bash
# Builds klova (release) and runs one analysis in DIR (default: the first
# example model). Usage: scripts/run.sh [DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKLOVA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ $# -ge 1 ]; then
  dir=$1
else
  dir=$(find "$here/examples" -mindepth 1 -maxdepth 1 -type d | sort | head -n 1)
fi
exec "$build/bin/klova" "$dir"

#!/usr/bin/env bash
# Builds klova (release, build/bin/klova) and runs one analysis in DIR
# (default: the first plane example model). Usage: scripts/run.sh [DIR]
# JOBS limits the build's parallel jobs (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" run
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKLOVA_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
dir=${1:-"$here/examples/plane-soft-clay"}
exec "$build/bin/klova" "$dir"

#!/usr/bin/env bash
# The layering check itself: a tree with one upward include must fail and
# name the file, the line and both rooms; the same tree without it, and an
# include of a lower room or of the own room, must pass.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

mkdir -p "$tmp/src/core" "$tmp/src/soil" "$tmp/src/group" "$tmp/app"
printf '#pragma once\n' >"$tmp/src/core/vec.hpp"
printf '#pragma once\n' >"$tmp/src/group/fvec.hpp"
printf '#include "soil/py.hpp"\n#include "core/vec.hpp"\n' >"$tmp/src/soil/py.cpp"
printf '#pragma once\n#include "core/vec.hpp"\n' >"$tmp/src/soil/py.hpp"
printf '#include "group/fvec.hpp"\n' >"$tmp/app/main.cpp"

out=$(bash "$check" "$tmp" 2>&1) || fail "a clean tree was refused: $out"

# Plant an upward include on line 3 of a soil source.
printf '#include "soil/py.hpp"\n#include "core/vec.hpp"\n#include "group/fvec.hpp"\n' >"$tmp/src/soil/py.cpp"
out=$(bash "$check" "$tmp" 2>&1) && fail "an upward include passed"
grep -q '^src/soil/py.cpp:3: soil includes group' <<<"$out" || fail "unexpected report: $out"
[ "$(grep -c includes <<<"$out")" -eq 1 ] || fail "expected exactly one finding: $out"

# A lower room including the program room is upward too.
printf '#pragma once\n#include "app/x.hpp"\n' >"$tmp/src/core/vec.hpp"
out=$(bash "$check" "$tmp" 2>&1) && fail "core including app passed"
grep -q '^src/core/vec.hpp:2: core includes app' <<<"$out" || fail "unexpected report: $out"
echo "1 passed, 0 failed"

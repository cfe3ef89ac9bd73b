#!/usr/bin/env bash
# Checks that every file includes only its own room and the rooms below it.
# Usage: scripts/check-layers.sh [ROOT]   (default: the project root)
# Scans each #include "room/..." under ROOT's src/, lib/ and app/; prints
# "file:line: <room> includes <higher room> (...)" for each upward include
# and exits 1 when there is one, 0 when there is none.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
# The rooms from the ground up.
rooms=(core seqio model soil loadtransfer pile group reports capstiff capplate input echo runctl lib app)

cd "$root"
dirs=()
for d in src lib app; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || { echo "check-layers: no src/, lib/ or app/ under $root" >&2; exit 1; }
files=$(find "${dirs[@]}" -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || { echo "check-layers: no sources under $root" >&2; exit 1; }
# shellcheck disable=SC2086
awk -v order="${rooms[*]}" '
  BEGIN { n = split(order, r, " "); for (i = 1; i <= n; i++) rank[r[i]] = i }
  FNR == 1 {
    split(FILENAME, p, "/")
    room = (p[1] == "src") ? p[2] : p[1]
  }
  /^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\// {
    inc = $0
    sub(/^[^"]*"/, "", inc)
    sub(/\/.*/, "", inc)
    if ((inc in rank) && (room in rank) && rank[inc] > rank[room]) {
      printf "%s:%d: %s includes %s (rooms from the ground: %s)\n", FILENAME, FNR, room, inc, order
      bad = 1
    }
  }
  END { exit bad }
' $files

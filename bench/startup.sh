#!/usr/bin/env bash
# Start-up to the lobby, five runs of `game --headless --exit-when lobby` in fresh data folders under
# /usr/bin/time -v: prints each run and the medians (goals: wall time <= 100 ms, peak memory <= 64 MB).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$root/build/default/game}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
walls=() peaks=()
for run in 1 2 3 4 5; do
  mkdir "$work/$run"
  /usr/bin/time -v "$game" --headless --exit-when lobby --data-dir "$work/$run" >/dev/null 2>"$work/time$run.txt"
  wall="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.0f", s * 1000 }' "$work/time$run.txt")"
  peak="$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time$run.txt")"
  echo "run $run: ${wall} ms, ${peak} MB"
  walls+=("$wall") peaks+=("$peak")
done
median() { printf '%s\n' "$@" | sort -g | sed -n 3p; }
echo "median wall time: $(median "${walls[@]}") ms (goal <= 100)"
echo "median peak memory: $(median "${peaks[@]}") MB (goal <= 64)"

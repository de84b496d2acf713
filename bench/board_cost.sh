#!/usr/bin/env bash
# What a board costs: `varn chart` with and without --board (the built-in default, and
# board files of other layouts), and `varn plan` of ROWS rows with and without
# --board, each as the instructions one run executes from start to exit (callgrind's
# count, which a busy machine does not change; "-" without valgrind) and the best
# wall-clock and CPU milliseconds of five runs.
#   bench/board_cost.sh [build-dir] [rows]
set -euo pipefail
build=${1:-build}
rows=${2:-10000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-board-cost-XXXXXX)
trap 'rm -rf "$dir"' EXIT

# Channels all over the dialogue's three modes, as plan_bench.sh makes them.
source "$source_dir/bench/plan_files.sh"
make_plain "$rows" "$dir/plan.csv"
# The same count of rows for the BCD board's one band.
awk -v n="$rows" 'BEGIN {
  print "tx_mhz,rx_mhz,name"
  for (i = 0; i < n; i++) printf "%.3f,%.3f,ch %d\n", 144 + (i % 6000) * 0.005, 146 + (i % 4000) * 0.005, i
}' > "$dir/vhf.csv"

instructions() {
  if ! command -v valgrind >/dev/null; then
    echo -
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out" "$@" 2>&1 >/dev/null \
    </dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# "WALL CPU" in milliseconds, of the run with the least CPU time of five.
best_ms() {
  local best_cpu= best_wall=
  for _ in 1 2 3 4 5; do
    local timing
    timing=$( { TIMEFORMAT='%3R %3U %3S'; time "$@" </dev/null >"$dir/out" 2>&1; } 2>&1)
    read -r real user sys <<<"$timing"
    local wall cpu
    wall=$(awk -v t="$real" 'BEGIN { printf "%.1f", t * 1000 }')
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu best_wall=$wall
    fi
  done
  printf '%9s %9s' "$best_wall" "$best_cpu"
}

row() {
  local label=$1
  shift
  printf '%-52s %s %14s\n' "$label" "$(best_ms "$@")" "$(instructions "$@")"
}

printf '%-52s %9s %9s %14s\n' "run" "wall ms" "cpu ms" "instructions"
row "chart 450.0125 460.0125" "$varn" chart 450.0125 460.0125
row "chart 450.0125 460.0125 --board default" "$varn" chart 450.0125 460.0125 --board default
row "chart 450 460 --board dual-modulus-63-64-mixer" "$varn" chart 450 460 --board \
  "$source_dir/boards/dual-modulus-63-64-mixer.json"
row "chart 146.52 --board bcd-diodes" "$varn" chart 146.52 --board "$source_dir/boards/bcd-diodes.json"
row "chart 146.52 --board high-side-doubler" "$varn" chart 146.52 --board \
  "$source_dir/boards/high-side-doubler.json"
for format in text json; do
  row "plan $rows rows --format $format" "$varn" plan "$dir/plan.csv" --format "$format"
  row "plan $rows rows --format $format --board default" "$varn" plan "$dir/plan.csv" \
    --format "$format" --board default
  row "plan $rows VHF rows --format $format --board bcd-diodes" "$varn" plan "$dir/vhf.csv" \
    --format "$format" --board "$source_dir/boards/bcd-diodes.json"
done

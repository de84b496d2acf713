#!/usr/bin/env bash
# Two builds of varn timed in alternation over the plan benchmark's large files: on a
# machine whose speed drifts (a virtual machine's can halve within minutes), only runs
# taken side by side say which build is faster and by how much.
#   bench/plan_compare.sh OLD-VARN NEW-VARN [rows] [repeats] [formats]
# Each line: the best processor time (user + system) of each build for a file, format
# and destination (standard output into a file, or -o onto a new file), and new / old.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
rows=${3:-100000}
repeats=${4:-5}
formats=${5:-text csv json sheet}
dir=$(mktemp -d /tmp/varn-plan-compare-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export SOURCE_DATE_EPOCH=0

source "$(dirname "$0")/plan_files.sh"
make_plain "$rows" "$dir/plain.csv"
make_chirp "$rows" "$dir/chirp.csv"

# cpu VARN FILE FORMAT DESTINATION: the run's processor time in seconds.
cpu() {
  local args=(plan "$2" --format "$3")
  rm -f "$dir/out"
  [ "$4" = -o ] && args+=(-o "$dir/out")
  if command -v perf > /dev/null; then
    # perf counts the task's clock in nanoseconds; time(1) only to the hundredth.
    perf stat -x, -e task-clock "$1" "${args[@]}" > "$dir/stdout" 2> "$dir/log" || true
    awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/log"
  else
    /usr/bin/time -f '%U %S' "$1" "${args[@]}" > "$dir/stdout" 2> "$dir/log" || true
    tail -n 1 "$dir/log" | awk '{ printf "%.4f", $1 + $2 }'
  fi
}

least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

for kind in plain chirp; do
  for format in $formats; do
    for destination in stdout -o; do
      best_old=""
      best_new=""
      for ((r = 0; r < repeats; r++)); do
        best_old=$(least "$(cpu "$old" "$dir/$kind.csv" "$format" "$destination")" "$best_old")
        best_new=$(least "$(cpu "$new" "$dir/$kind.csv" "$format" "$destination")" "$best_new")
      done
      awk -v kind="$kind" -v format="$format" -v dest="$destination" -v n="$rows" \
          -v old="$best_old" -v new="$best_new" 'BEGIN {
        printf "%-5s %7d rows  %-5s %-6s  old %6.3f s  new %6.3f s  new/old %5.3f\n",
          kind == "plain" ? "plain" : "CHIRP", n, format, dest, old, new, new / old
      }'
    done
  done
done

#!/usr/bin/env bash
# Time and peak memory of `varn plan` over large channel plans, plain CSV and CHIRP CSV,
# in every output format, written to standard output (a file here), with -o (a new file;
# text also over the last output), and with --print to a printer file. Each run is made
# several times and the best time kept (a busy machine only ever slows a run down); the
# peak memory is the largest of them. The processor time comes from perf's task clock
# where perf is installed (a second run of each repeat), else from time(1).
# Two sizes side by side show whether memory grows with the row count.
# The goals: 0.15 s of processor time per 100,000 rows in each text format (text, csv,
# sheet), 0.2 s in JSON, and a peak that stays put while the rows grow tenfold.
#   bench/plan_bench.sh [build-dir] [rows] [repeats]
set -euo pipefail
build=${1:-build}
rows=${2:-100000}
repeats=${3:-3}
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-plan-bench-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export SOURCE_DATE_EPOCH=0
use_perf=no
if command -v perf > /dev/null && perf stat -x, -e task-clock true > /dev/null 2>&1; then use_perf=yes; fi

source "$(dirname "$0")/plan_files.sh"

# run LABEL FILE FORMAT ROWS DESTINATION: the best of the repeats.
run() {
  local label=$1 file=$2 format=$3 n=$4 destination=$5
  local out="$dir/out" log="$dir/time.log" best_secs="" best_cpu="" peak=0 status=0
  local args=(plan "$file" --format "$format")
  case "$destination" in
    -o | -o-over) args+=(-o "$out") ;;
    print) args+=(--print -o "$out") ;;
  esac
  for ((r = 0; r < repeats; r++)); do
    rm -f "$dir/printer"
    # -o writes a new file; -o-over replaces the last run's output, and so also pays
    # the file system for freeing the old file's pages (some hundredths of a second
    # for a file of 25 MB), a cost of the old file's size rather than of the plan.
    [ "$destination" = -o-over ] || rm -f "$out"
    VARN_PRINTER="$dir/printer" /usr/bin/time -v "$varn" "${args[@]}" > "$dir/stdout" 2> "$log" ||
      status=$?
    local secs cpu rss
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
           for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$log")
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$log")
    if [ "$use_perf" = yes ]; then
      # time(1) gives the processor time only to the hundredth, a fifteenth of the goal;
      # the same run again under perf counts the task's clock in nanoseconds.
      rm -f "$dir/printer"
      [ "$destination" = -o-over ] || rm -f "$out"
      VARN_PRINTER="$dir/printer" perf stat -x, -e task-clock "$varn" "${args[@]}" \
        > "$dir/stdout" 2> "$dir/perf.log" || true
      cpu=$(awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/perf.log")
    fi
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu
      best_secs=$secs
    fi
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  local written
  if [ "$destination" = stdout ]; then written=$(stat -c %s "$dir/stdout"); else written=$(stat -c %s "$out"); fi
  awk -v label="$label" -v n="$n" -v format="$format" -v dest="$destination" -v secs="$best_secs" \
      -v cpu="$best_cpu" -v peak="$peak" -v written="$written" -v status="$status" 'BEGIN {
    goal = format == "json" ? 0.2 : 0.15
    per = cpu * 100000 / n
    mark = format == "pdf" ? "" : (per <= goal ? "ok" : "over " goal)
    printf "%-5s %7d rows  %-5s %-7s %5.2f s (cpu %6.3f s, %5.3f s per 100k %-8s)  peak %6d KiB  out %6d KiB%s\n",
      label, n, format, dest, secs, cpu, per, mark, peak, written / 1024, status ? "  exit " status : ""
  }'
}

small=$(( rows / 10 ))
for n in "$small" "$rows"; do
  make_plain "$n" "$dir/plain-$n.csv"
  make_chirp "$n" "$dir/chirp-$n.csv"
done
for destination in stdout -o; do
  for format in text csv json sheet; do
    for n in "$small" "$rows"; do
      run plain "$dir/plain-$n.csv" "$format" "$n" "$destination"
      run CHIRP "$dir/chirp-$n.csv" "$format" "$n" "$destination"
    done
  done
done
for n in "$small" "$rows"; do
  run plain "$dir/plain-$n.csv" text "$n" -o-over
  run CHIRP "$dir/chirp-$n.csv" text "$n" -o-over
done
# The printer gets the sheet in a pass of its own, before the output.
for n in "$small" "$rows"; do
  run plain "$dir/plain-$n.csv" sheet "$n" print
  run CHIRP "$dir/chirp-$n.csv" sheet "$n" print
done

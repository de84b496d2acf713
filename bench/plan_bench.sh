#!/usr/bin/env bash
# Time (wall clock, and processor time, which a busy machine disturbs less) and peak
# memory of `varn plan` over large channel plans, plain CSV and CHIRP CSV, in every
# output format, written with -o. Two sizes side by side show whether memory grows with
# the row count: the goal is well under a second for 100,000 rows, and a peak that
# stays put while the rows grow tenfold.
#   bench/plan_bench.sh [build-dir] [rows]
set -euo pipefail
build=${1:-build}
rows=${2:-100000}
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-plan-bench-XXXXXX)
trap 'rm -rf "$dir"' EXIT

# Channels all over the three modes: 12.5 kHz UHF repeaters, 5 kHz and 6.25 kHz VHF.
make_plain() {
  awk -v n="$1" 'BEGIN {
    print "tx_mhz,rx_mhz,if_mhz,step_khz,name"
    for (i = 0; i < n; i++) {
      k = i % 3
      if (k == 0) printf "%.4f,%.4f,,,\"UHF, %d\"\n", 440 + (i % 4000) * 0.0125, 445 + (i % 4000) * 0.0125, i
      else if (k == 1) printf "%.3f,%.3f,21.4,5,VHF %d\n", 140 + (i % 2000) * 0.005, 150 + (i % 2000) * 0.005, i
      else printf "%.5f,%.5f,10.7,6.25,low %d\n", 150 + (i % 1600) * 0.00625, 160 + (i % 1600) * 0.00625, i
    }
  }' > "$2"
}
make_chirp() {
  awk -v n="$1" 'BEGIN {
    printf "\xef\xbb\xbfLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
    printf "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    split(",+,-,split,off", duplex, ",")
    for (i = 0; i < n; i++) {
      d = duplex[i % 5 + 1]
      f = 440 + (i % 4000) * 0.0125
      off = d == "split" ? sprintf("%.6f", f - 5) : "5.000000"
      printf "%d,\"Rptr %d, north\",%.6f,%s,%s,Tone,88.5,88.5,023,NN,FM,12.50,,,,,,\r\n", i, i, f, d, off
    }
  }' > "$2"
}

run() {  # label file format
  local out="$dir/out" log="$dir/time.log"
  /usr/bin/time -v "$varn" plan "$2" --format "$3" -o "$out" 2> "$log" || true
  local secs cpu rss status
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
         for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$log")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$log")
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
  status=$(awk -F': ' '/Exit status/ { print $2 }' "$log")
  printf '%-5s %7d rows  %-5s  %5.2f s (cpu %5.2f s)  peak %6d KiB  output %6d KiB  exit %s\n' \
    "$1" "$4" "$3" "$secs" "$cpu" "$rss" "$(( $(stat -c %s "$out" 2>/dev/null || echo 0) / 1024 ))" "$status"
}

small=$(( rows / 10 ))
for n in "$small" "$rows"; do
  make_plain "$n" "$dir/plain-$n.csv"
  make_chirp "$n" "$dir/chirp-$n.csv"
done
for format in text csv json sheet; do
  for n in "$small" "$rows"; do
    run plain "$dir/plain-$n.csv" "$format" "$n"
    run CHIRP "$dir/chirp-$n.csv" "$format" "$n"
  done
done

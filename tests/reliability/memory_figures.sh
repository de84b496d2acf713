#!/usr/bin/env bash
# Memory figures of the program under long piped input: the peak resident set size of
# a run that ends at once, of a run whose first entry is a 10 MB line, and of sessions
# of 1,000 and 100,000 passes (with and without the printed report). Flat memory means
# the long runs peak where the short one does. Not a test: it prints figures.
#
#   tests/reliability/memory_figures.sh [path/to/varn]     (default: build/varn)
#
# Each run has its input from a pipe and its output in a file, in a session of its own
# (setsid), so that no terminal is drawn on. After each chart one byte is the key: a
# line feed continues, "p" prints the report (to /dev/null here).
set -euo pipefail

varn=${1:-build/varn}
[ -x "$varn" ] || { echo "no program at $varn: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One pass in the high band (transmit, receive, key) and one in the 5 kHz band with the
# default IF and step, ending on "p" (transmit, receive, IF, step, key).
high_pass='450.0125\n460.0125\n\n'
printed_pass='150.05\n155.05\n0\n0\np'

passes() {  # passes COUNT PASS: COUNT passes, then the transmit entry 0
  awk -v n="$1" -v pass="$2" 'BEGIN { for (i = 0; i < n; i++) printf pass; printf "0\n" }'
}
long_line() {  # a 10 MB transmit entry (a frequency, then blanks), then one pass
  printf '450.0125'
  head -c 10000000 /dev/zero | tr '\0' ' '
  printf '\n460.0125\n\n0\n'
}

printf '%-40s %10s %8s %5s %7s %8s %12s\n' "run" "peak RSS" "seconds" "exit" "end" "charts" "output"
measure() {  # measure NAME GENERATOR...
  local name=$1
  shift
  "$@" | VARN_PRINTER=/dev/null setsid -w /usr/bin/time -f '%M %e %x' -o "$work/time" \
    "$varn" >"$work/out" || true
  local rss seconds exit_status charts end=normal
  # GNU time puts a line of its own before the figures when the status is not 0.
  read -r rss seconds exit_status < <(tail -n 1 "$work/time")
  charts=$(grep -c 'PRESS ANY KEY' "$work/out" || true)
  # A run that ran out of input or failed would end with a report; these end on 0.
  if grep -q 'in module' "$work/out"; then end=report; fi
  printf '%-40s %6s KiB %8s %5s %7s %8s %12s\n' "$name" "$rss" "$seconds" "$exit_status" "$end" \
    "$charts" "$(stat -c %s "$work/out") B"
}

measure "ends at once (transmit 0)" printf '0\n'
measure "one pass" passes 1 "$high_pass"
measure "10 MB entry line, then one pass" long_line
measure "1,000 passes" passes 1000 "$high_pass"
measure "100,000 passes" passes 100000 "$high_pass"
measure "1,000 passes, each report printed" passes 1000 "$printed_pass"
measure "100,000 passes, each report printed" passes 100000 "$printed_pass"

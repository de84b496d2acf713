#!/usr/bin/env bash
# Process start to exit: `varn chart` (text and JSON), `varn decode` and `varn check`
# beside the dialogue's own start-up (a run whose first entry is empty, so that it
# ends at once), each run N times in a row from a redirected shell, as a script runs
# them. Prints the mean wall-clock and CPU time per run of each, best of five batches,
# and, where valgrind is installed, the instructions one run executes from its first
# to its last (callgrind's count), a figure that a busy machine does not change.
#   bench/subcommand_startup.sh [build-dir] [N]
set -euo pipefail
build=${1:-build}
count=${2:-500}
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-startup-XXXXXX)
trap 'rm -rf "$dir"' EXIT
printf '\n' > "$dir/empty-entry"

# "WALL CPU": the mean wall-clock and CPU (user + system) microseconds per run of the
# command line "$@", from the batch of the five with the least CPU time. CPU time
# is the steadier figure on a busy machine.
per_run_us() {
  local best_cpu= best_wall=
  for _ in 1 2 3 4 5; do
    local timing
    timing=$( { TIMEFORMAT='%3R %3U %3S'; time (for _ in $(seq "$count"); do
      "$@" </dev/null >/dev/null 2>&1 || true; done) ; } 2>&1)
    read -r real user sys <<<"$timing"
    local wall cpu
    wall=$(awk -v t="$real" -v n="$count" 'BEGIN { printf "%d", t * 1e6 / n }')
    cpu=$(awk -v u="$user" -v s="$sys" -v n="$count" 'BEGIN { printf "%d", (u + s) * 1e6 / n }')
    if [ -z "$best_cpu" ] || [ "$cpu" -lt "$best_cpu" ]; then best_cpu=$cpu best_wall=$wall; fi
  done
  printf '%8s %8s' "$best_wall" "$best_cpu"
}

dialogue_run() { "$varn" <"$dir/empty-entry"; }

# Instructions of one run of "$@" from start to exit, or "-" without valgrind.
instructions() {
  if ! command -v valgrind >/dev/null; then
    echo -
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

row() {
  local label=$1
  shift
  printf '%-44s %s %12s\n' "$label" "$(per_run_us "$@")" "$(instructions "$@" </dev/null)"
}

printf '%-44s %8s %8s %12s\n' "command ($count runs, best of 5)" "wall us" "CPU us" "instructions"
printf '%-44s %s %12s\n' "varn (dialogue start-up, empty first entry)" "$(per_run_us dialogue_run)" \
  "$(instructions "$varn" <"$dir/empty-entry")"
row "varn chart 450.0125 460.0125" "$varn" chart 450.0125 460.0125
row "varn chart 148.0125 --format json" "$varn" chart 148.0125 --format json
row "varn decode --mode 5k --tx N9,A0" "$varn" decode --mode 5k --tx N9,A0
row "varn check 450.0125 --tx N9" "$varn" check 450.0125 --tx N9
row "/bin/true (the cost of a process alone)" /bin/true

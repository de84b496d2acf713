#!/usr/bin/env bash
# Process start to exit: `varn chart` (text and JSON), `varn decode` and `varn check`
# beside the dialogue's own start-up (a run whose first entry is empty, so that it
# ends at once), each run N times in a row from a redirected shell, as a script runs
# them. Prints the mean wall-clock and CPU time per run of each, best of five batches.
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

printf '%-44s %8s %8s\n' "command ($count runs, best of 5)" "wall us" "CPU us"
printf '%-44s %s\n' "varn (dialogue start-up, empty first entry)" "$(per_run_us dialogue_run)"
printf '%-44s %s\n' "varn chart 450.0125 460.0125" "$(per_run_us "$varn" chart 450.0125 460.0125)"
printf '%-44s %s\n' "varn chart 148.0125 --format json" \
  "$(per_run_us "$varn" chart 148.0125 --format json)"
printf '%-44s %s\n' "varn decode --mode 5k --tx N9,A0" \
  "$(per_run_us "$varn" decode --mode 5k --tx N9,A0)"
printf '%-44s %s\n' "varn check 450.0125 --tx N9" "$(per_run_us "$varn" check 450.0125 --tx N9)"
printf '%-44s %s\n' "/bin/true (the cost of a process alone)" "$(per_run_us /bin/true)"

#!/usr/bin/env bash
# Processor time of the console layer waiting at an entry prompt: the console
# driver sits at a prompt in an 80x25 tmux pane for a while and the script reads
# the time the process has spent on a processor (schedstat, in nanoseconds).
# The goal is under 0.05 s in 10 s.
#   bench/console_idle_cpu.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
driver=$(realpath "$build/tests/console_driver")
dir=$(mktemp -d /tmp/varn-idle-XXXXXX)
sock=$dir/tmux.socket
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
echo 'set -g status off' > "$dir/tmux.conf"

tmux -S "$sock" -f "$dir/tmux.conf" new-session -d -s t -x 80 -y 25 \
  "sh -c 'echo \$\$ > $dir/pid; exec $driver prompt'"
for _ in $(seq 100); do [ -s "$dir/pid" ] && break; sleep 0.05; done
pid=$(cat "$dir/pid")
for _ in $(seq 100); do tmux -S "$sock" capture-pane -p -t t | grep -q 'VALUE?' && break; sleep 0.05; done

on_cpu() { awk '{print $1}' "/proc/$pid/schedstat"; }
start=$(on_cpu)
sleep "$seconds"
end=$(on_cpu)
awk -v a="$start" -v b="$end" -v s="$seconds" \
  'BEGIN { printf "idle at a prompt for %d s: %.6f s of processor time (goal < 0.05 s)\n", s, (b - a) / 1e9 }'
tmux -S "$sock" send-keys -t t 0 Enter

#!/usr/bin/env bash
# System calls per typed character at an entry prompt: the console driver runs
# under strace -c in an 80x25 tmux pane; one run takes an entry of one character,
# another an entry of N more, typed one key at a time so that every key arrives on
# its own. The difference divided by N is the cost of one typed character.
# The goal is at most one wait (poll), one read and one write.
#   bench/console_syscalls.sh [build-dir] [N]
set -euo pipefail
build=${1:-build}
count=${2:-100}
driver=$(realpath "$build/tests/console_driver")
dir=$(mktemp -d /tmp/varn-syscalls-XXXXXX)
sock=$dir/tmux.socket
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
echo 'set -g status off' > "$dir/tmux.conf"

# Runs the driver with `extra` zeros typed before the final "0" Enter; strace's
# counts land in $dir/counts.<extra>.
measure() {
  local extra=$1 out=$dir/counts.$1
  tmux -S "$sock" -f "$dir/tmux.conf" new-session -d -s "m$extra" -x 80 -y 25 \
    "strace -f -c -o $out $driver prompt; touch $out.done"
  for _ in $(seq 200); do tmux -S "$sock" capture-pane -p -t "m$extra" | grep -q 'VALUE?' && break; sleep 0.05; done
  for _ in $(seq "$extra"); do
    tmux -S "$sock" send-keys -t "m$extra" -l 0
    sleep 0.01
  done
  tmux -S "$sock" send-keys -t "m$extra" 0 Enter
  for _ in $(seq 200); do [ -e "$out.done" ] && break; sleep 0.05; done
}
calls() { awk -v name="$2" '$NF == name { print $4 }' "$1" | head -1; }

measure 0
measure "$count"
echo "per typed character (difference of $count keys):"
for name in poll ppoll read write; do
  a=$(calls "$dir/counts.0" "$name"); b=$(calls "$dir/counts.$count" "$name")
  awk -v n="$name" -v a="${a:-0}" -v b="${b:-0}" -v c="$count" 'BEGIN { printf "  %-6s %.2f\n", n, (b - a) / c }'
done
echo "all calls of the longer run:"
sed -n '1,40p' "$dir/counts.$count"

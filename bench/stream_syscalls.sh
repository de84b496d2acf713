#!/usr/bin/env bash
# System calls of whole runs of the program, counted with strace:
#   - writes and reads per pass for a run of N passes (default 2000) with standard
#     input from a regular file and from a pipe, standard output into a file;
#   - writes per chart on a terminal: an 80x25 tmux pane, from the read that takes
#     the last entry's Enter to the wait for the chart's key.
# Goal: at most one write per wait (about five a pass) and, from a file, one read
# per block.
#   bench/stream_syscalls.sh [build-dir] [passes]
set -euo pipefail
build=${1:-build}
passes=${2:-2000}
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-stream-syscalls-XXXXXX)
sock=$dir/tmux.socket
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

# One high-band pass: two entries, then a blank as the chart's key.
for _ in $(seq "$passes"); do printf '450.0125\n460.0125\n '; done > "$dir/in"
printf '0\n' >> "$dir/in"

# Writes to standard output and reads of standard input, from strace's log (the
# reads of the shared libraries at start-up are left out).
report() {
  local label=$1 log=$2
  awk -v l="$label" -v p="$passes" '
    /^write\(1,/ { w++ } /^read\(0,/ { r++ }
    END { printf "%-22s writes %7d (%6.2f a pass)   reads %7d (%6.2f a pass)\n", l, w, w / p, r, r / p }
  ' "$log"
}

# setsid: no controlling terminal, so nothing of the run depends on the caller's.
setsid strace -s 0 -e trace=read,write -o "$dir/file.log" "$varn" < "$dir/in" > "$dir/out.file"
report "input from a file" "$dir/file.log"
cat "$dir/in" | setsid strace -s 0 -e trace=read,write -o "$dir/pipe.log" "$varn" > "$dir/out.pipe"
report "input from a pipe" "$dir/pipe.log"
cmp -s "$dir/out.file" "$dir/out.pipe" || echo "warning: the two runs wrote different output"

# The terminal: one pass typed into a pane; the chart's writes are those after the
# read of the receive entry's Enter and before the next wait.
echo 'set -g status off' > "$dir/tmux.conf"
tmux -S "$sock" -f "$dir/tmux.conf" new-session -d -s m -x 80 -y 25 \
  "env -u NO87 strace -s 8 -e trace=read,write,poll,ppoll -o $dir/tty.log $varn; touch $dir/tty.done; sleep 60"
wait_for() { for _ in $(seq 200); do tmux -S "$sock" capture-pane -p -t m | grep -q "$1" && return; sleep 0.05; done; }
wait_for 'TRANSMIT FREQUENCY'
tmux -S "$sock" send-keys -t m -l 450.0125; tmux -S "$sock" send-keys -t m Enter
wait_for 'RECEIVE FREQUENCY'
tmux -S "$sock" send-keys -t m -l 460.0125; tmux -S "$sock" send-keys -t m Enter
wait_for 'PRESS ANY KEY'
sleep 0.3
tmux -S "$sock" send-keys -t m -l ' '
wait_for 'TRANSMIT FREQUENCY'
tmux -S "$sock" send-keys -t m -l 0; tmux -S "$sock" send-keys -t m Enter
for _ in $(seq 200); do [ -e "$dir/tty.done" ] && break; sleep 0.05; done
# The reads of keys are those of descriptor 0; the chart lies between the 2nd read
# of "\r" and the wait after it.
awk '
  /^read\(0, "\\r"/ { enters++; if (enters == 2) { counting = 1; next } }
  counting && /^(poll|ppoll)\(/ { print "writes per chart on a terminal: " writes; exit }
  counting && /^write\(/ { writes++ }
' "$dir/tty.log"

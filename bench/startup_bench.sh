#!/usr/bin/env bash
# What a run costs before it does anything: the shared objects it loads and the
# instructions it executes from its first to its last (valgrind's callgrind count, a
# figure a busy machine does not change), for the dialogue ended at once
# (`printf '0\n' | varn`) and for `varn chart 146.52`, beside a bare C++ program
# linked with libtinfo that the script builds itself. The goals: at most 10 shared
# objects, and at most twice the bare program's instructions.
#   bench/startup_bench.sh [build-dir]
set -euo pipefail
build=${1:-build}
varn=$(realpath "$build/varn")
dir=$(mktemp -d /tmp/varn-startup-bench-XXXXXX)
trap 'rm -rf "$dir"' EXIT

# The bare program: the C++ runtime and libtinfo, linked and used, and nothing else.
cat >"$dir/bare.cpp" <<'CPP'
#include <term.h>

#include <iostream>

int main() {
  std::cout << "";
  return cur_term == nullptr ? 0 : 1;
}
CPP
"${CXX:-c++}" -O2 -o "$dir/bare" "$dir/bare.cpp" -ltinfo
printf '0\n' >"$dir/end-at-once"

# The shared objects the loader starts for the command line "$@" (its standard input
# the file $input): ld.so, the C library and every library after them.
objects() {
  LD_DEBUG=libs "$@" <"$input" 2>&1 >/dev/null | grep -c 'calling init:'
}
# Instructions of one run, or "-" without valgrind.
instructions() {
  command -v valgrind >/dev/null || { echo -; return; }
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

input=/dev/null
bare_count=$(instructions "$dir/bare")
printf '%-40s %8s %14s %8s\n' "run" "objects" "instructions" "x bare"
row() {
  local label=$1
  input=$2
  shift 2
  local count
  count=$(instructions "$@")
  local ratio=-
  if [ "$count" != - ] && [ "$bare_count" != - ]; then
    ratio=$(awk -v c="$count" -v b="$bare_count" 'BEGIN { printf "%.2f", c / b }')
  fi
  printf '%-40s %8s %14s %8s\n' "$label" "$(objects "$@")" "$count" "$ratio"
}
row "bare C++ program with libtinfo" /dev/null "$dir/bare"
row "printf '0\\n' | varn (the dialogue)" "$dir/end-at-once" "$varn"
row "varn chart 146.52" /dev/null "$varn" chart 146.52

#!/usr/bin/env bash
# Runs one fuzz target of tests/fuzz for a while and keeps what it finds.
#   scripts/fuzz.sh TARGET [SECONDS] [JOBS]
# TARGET is one of tests/fuzz/*_fuzz.cpp without the suffix (number_syntax,
# entry_editor, program_run, channel_plan, board_file); SECONDS defaults to 300, JOBS
# (fuzzing processes side by side) to 2.
# It builds build-fuzz with clang and -DVARN_FUZZ=ON (libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer), fuzzes from the saved corpus into a scratch folder,
# then merges into tests/fuzz/corpus/TARGET only the inputs that reach code the corpus
# did not (libFuzzer's -merge=1), so the corpus grows by what is new and no more. A
# failure leaves its input as build-fuzz/crash-TARGET-*: replay it with
# build/tests/fuzz/TARGET_replay FILE, add it to the corpus and a regular test for the
# fault; the script then ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [JOBS]}
seconds=${2:-300}
jobs=${3:-2}
if [ ! -f "tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "no fuzz target '$target': $(cd tests/fuzz && ls ./*_fuzz.cpp | sed 's|^./||; s|_fuzz.cpp$||' | tr '\n' ' ')" >&2
  exit 2
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVARN_FUZZ=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${target}_fuzz"
fuzzer=build-fuzz/tests/fuzz/${target}_fuzz
corpus=tests/fuzz/corpus/$target
mkdir -p "$corpus"
scratch=$(mktemp -d "/tmp/varn-fuzz-$target-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

dictionary=()
[ -f "tests/fuzz/$target.dict" ] && dictionary=("-dict=tests/fuzz/$target.dict")
status=0
"$fuzzer" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="build-fuzz/crash-$target-" "${dictionary[@]}" "$scratch" "$corpus" \
  >"build-fuzz/fuzz-$target.log" 2>&1 || status=$?

before=$(find "$corpus" -type f | wc -l)
"$fuzzer" -merge=1 "$corpus" "$scratch" >>"build-fuzz/fuzz-$target.log" 2>&1
after=$(find "$corpus" -type f | wc -l)
echo "$target: $seconds s, $((after - before)) inputs added to $corpus (log: build-fuzz/fuzz-$target.log)"
if [ "$status" -ne 0 ] || compgen -G "build-fuzz/crash-$target-*" >/dev/null; then
  echo "$target: a failure was found: $(ls build-fuzz/crash-"$target"-* 2>/dev/null | tr '\n' ' ')" >&2
  exit 1
fi

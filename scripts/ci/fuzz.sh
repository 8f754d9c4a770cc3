#!/usr/bin/env bash
# CI stage: fuzzes the answer frames with libFuzzer (ASan + UBSan) for about a minute, starting
# from the committed seed inputs, and fails on any crash, sanitizer report or broken invariant.
# Skipped when clang++ is not installed. Only the fuzz target is built, never the GUI.
#   FOTAVIX_FUZZ_BUILD_DIR  build folder (default: build-fuzz next to the sources)
#   FOTAVIX_FUZZ_SECONDS    fuzzing time (default: 60)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang/clang++ not found, stage skipped"
  exit 0
fi

build=${FOTAVIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${FOTAVIX_FUZZ_SECONDS:-60}

# Warnings are enforced by the gcc build and the clang sanitizer stages; here they must not stop
# the fuzzing.
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOTAVIX_FUZZ=ON -DFOTAVIX_BENCH=OFF -DFOTAVIX_WERROR=OFF >/dev/null
cmake --build "$build" --target fuzz_frames

# The fuzzer adds what it finds to the corpus: work on a copy, keep the committed seeds as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/tests/fuzz/corpus" "$work/corpus"
mkdir "$work/artifacts"
log="$build/fuzz_frames.log"

status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz/fuzz_frames" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1 || status=$?

grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" || true

if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)' "$log" \
   || [ -n "$(ls -A "$work/artifacts")" ]; then
  mkdir -p "$build/fuzz-artifacts"
  cp -r "$work/artifacts/." "$build/fuzz-artifacts/" 2>/dev/null || true
  tail -n 60 "$log" >&2
  echo "fuzz: FAILED (exit $status); log $log, crashing inputs in $build/fuzz-artifacts" >&2
  exit 1
fi
echo "fuzz: passed ($seconds s); log $log"

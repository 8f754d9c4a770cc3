#!/usr/bin/env bash
# Every test again under AddressSanitizer + UndefinedBehaviorSanitizer (clang).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: skipping the ASan/UBSan stage" >&2
  exit 0
fi
build=${FOTAVIX_ASAN_DIR:-$here/build-asan}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DFOTAVIX_SANITIZE=address,undefined -DFOTAVIX_BENCH=OFF
cmake --build "$build" --parallel
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/scripts/ci/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"

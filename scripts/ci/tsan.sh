#!/usr/bin/env bash
# The tests labelled "tsan" (serial link, serial worker, main window) under ThreadSanitizer (clang).
#
# Qt comes uninstrumented: its futex-based mutexes and atomics, which order queued events
# between threads, are invisible to TSan, while the memcpy/free interceptors it calls are not.
# ignore_noninstrumented_modules makes those interceptors report only when our own code calls
# them; every access our code makes is still checked (a plain flag shared with the worker
# thread is reported). Data handed over with queued signals is ordered for TSan by
# ThreadHandoff (device/threadhandoff.h); tsan.supp holds the one Qt internal left, with why.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: skipping the TSan stage" >&2
  exit 0
fi
build=${FOTAVIX_TSAN_DIR:-$here/build-tsan}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DFOTAVIX_SANITIZE=thread -DFOTAVIX_BENCH=OFF
cmake --build "$build" --parallel
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$here/scripts/ci/tsan.supp}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" -L tsan

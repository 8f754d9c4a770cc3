#!/usr/bin/env bash
# Writes the benchmark reports (65,535 real-time samples; 10,000 XG-PON records of five
# entries) with the report writers, with bare libxlsxwriter and with openpyxl, and prints the
# median time and peak memory of each side by side.
#   run.sh [BUILD_DIR] [RUNS]   (defaults: build-report-release next to the sources, 3 runs)
# Build first, optimised:
#   cmake -S . -B build-report-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build-report-release --target report_bench_writers report_bench_bare
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-report-release}
runs=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Debian's openpyxl belongs to the system interpreter.
python=/usr/bin/python3

# Prints "seconds peak_kib before_kib" of the run with the median time of one command.
measure() {
  for ((i = 0; i < runs; ++i)); do
    rm -rf "${out:?}"/*
    "$@" "$out" | sed -E 's/.*before_kib ([0-9]+) seconds ([0-9.]+) peak_kib ([0-9]+).*/\2 \3 \1/'
  done | sort -n | awk '{ line[NR] = $0 } END { print line[int((NR + 1) / 2)] }'
}

# Memory: the peak of the process, and how much the writing added to what the records held.
printf '%-8s %-20s %8s %9s %9s %10s\n' case writer seconds 'vs bare' 'peak MiB' 'added MiB'
for kind in samples xgpon; do
  read -r bare_s bare_k bare_b < <(measure "$build/bench/report/report_bench_bare" "$kind")
  read -r ours_s ours_k ours_b < <(measure "$build/bench/report/report_bench_writers" "$kind")
  read -r py_s py_k py_b < <(measure "$python" "$here/openpyxl_bench.py" "$kind")
  read -r pyw_s pyw_k pyw_b < <(measure "$python" "$here/openpyxl_bench.py" --write-only "$kind")
  for row in "bare libxlsxwriter:$bare_s:$bare_k:$bare_b" "report writers:$ours_s:$ours_k:$ours_b" \
             "openpyxl:$py_s:$py_k:$py_b" "openpyxl write-only:$pyw_s:$pyw_k:$pyw_b"; do
    IFS=: read -r name s k b <<<"$row"
    awk -v c="$kind" -v n="$name" -v s="$s" -v k="$k" -v b="$b" -v bare="$bare_s" \
      'BEGIN { printf "%-8s %-20s %8.3f %8.2fx %9.1f %10.1f\n", c, n, s, s / bare, k / 1024, (k - b) / 1024 }'
  done
done

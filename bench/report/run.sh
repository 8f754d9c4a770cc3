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

# Prints "seconds peak_kib" as the median over the runs of one command.
measure() {
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$out"/*
    "$@" "$out" | sed -E 's/.*seconds ([0-9.]+) peak_kib ([0-9]+).*/\1 \2/'
  done | sort -n | awk '{ s[NR] = $1; m[NR] = $2 } END { i = int((NR + 1) / 2); print s[i], m[i] }'
}

printf '%-8s %-22s %9s %10s %9s\n' case writer seconds 'peak MiB' 'vs bare'
for kind in samples xgpon; do
  read -r bare_s bare_k < <(measure "$build/bench/report/report_bench_bare" "$kind")
  read -r ours_s ours_k < <(measure "$build/bench/report/report_bench_writers" "$kind")
  read -r py_s py_k < <(measure "$python" "$here/openpyxl_bench.py" "$kind")
  read -r pyw_s pyw_k < <(measure "$python" "$here/openpyxl_bench.py" "$kind" --write-only)
  for row in "bare libxlsxwriter:$bare_s:$bare_k" "report writers:$ours_s:$ours_k" \
             "openpyxl:$py_s:$py_k" "openpyxl write-only:$pyw_s:$pyw_k"; do
    IFS=: read -r name s k <<<"$row"
    awk -v c="$kind" -v n="$name" -v s="$s" -v k="$k" -v b="$bare_s" \
      'BEGIN { printf "%-8s %-22s %9.3f %10.1f %8.2fx\n", c, n, s, k / 1024, s / b }'
  done
done

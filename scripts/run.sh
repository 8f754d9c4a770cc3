#!/usr/bin/env bash
# Builds the program and starts it from the build folder, which holds the language/ and
# translations/ folders it reads. With no meter attached (no /dev/ttyUSB*, no /dev/ttyACM*, and
# FOTAVIX_EXTRA_PORTS unset) it also starts the virtual meter with its demo scenario, points the
# program at it and stops it when the program exits. Arguments go to the program (Qt options
# such as -platform).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${FOTAVIX_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fotavix fotavix_translations fotavix-virtualmeter

meter_pid=
meter_dir=
stop_meter() {
  if [ -n "$meter_pid" ]; then
    kill "$meter_pid" 2>/dev/null || true
    wait "$meter_pid" 2>/dev/null || true
    echo "Virtual meter stopped."
  fi
  if [ -n "$meter_dir" ]; then
    rm -rf "$meter_dir"
  fi
}
trap stop_meter EXIT

shopt -s nullglob
attached=(/dev/ttyUSB* /dev/ttyACM*)
if [ ${#attached[@]} -eq 0 ] && [ -z "${FOTAVIX_EXTRA_PORTS:-}" ]; then
  meter_dir=$(mktemp -d)
  link="$meter_dir/meter"
  "$build/tools/virtualmeter/fotavix-virtualmeter" --quiet --link "$link" \
    "$here/tools/virtualmeter/scenarios/demo.json" >"$meter_dir/log" 2>&1 &
  meter_pid=$!
  for _ in $(seq 50); do
    [ -e "$link" ] && break
    sleep 0.1
  done
  if [ ! -e "$link" ]; then
    echo "The virtual meter did not start:" >&2
    cat "$meter_dir/log" >&2
    exit 1
  fi
  export FOTAVIX_EXTRA_PORTS=$link
  echo "No meter attached: started the virtual meter (demo scenario) on $link."
  echo "Press the connect button to reach it; it stops when the program exits."
fi

cd "$build"
"$build/fotavix" "$@"

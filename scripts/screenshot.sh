#!/usr/bin/env bash
# Renders docs/screenshot-en.png headless: the main window connected to the virtual meter's
# demo scenario after importing its single-wave records. Pass another output path and 1 as the
# second argument for the Chinese interface.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${FOTAVIX_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fotavix_screenshot fotavix_translations
output=$(realpath -m "${1:-$here/docs/screenshot-en.png}")
mkdir -p "$(dirname "$output")"
cd "$build"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.debug=false" \
  "$build/tools/screenshot/fotavix_screenshot" "$output" "${2:-0}"

#!/usr/bin/env bash
# Usage: ./test.sh [--sanitize] [build folder]
# Installs what is missing, builds in Release and runs every test suite, in
# build/ or the folder given. --sanitize builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-sanitize/ unless a folder is given, no
# benchmarks) and fails on any finding; tools/sanitizers.sh holds its settings.
# GUI and 3D tests need an X server: without a display they run under xvfb-run.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
source "$top/tools/setup.sh"

options=()
dir="$top/build"
if [ "${1:-}" = "--sanitize" ]; then
  shift
  source "$top/tools/sanitizers.sh"
  options=("${SANITIZE_CMAKE_OPTIONS[@]}")
  dir="$top/build-sanitize"
fi
[ $# -gt 0 ] && dir="$(mkdir -p "$1" && cd "$1" && pwd)"

install_missing
build "$top" "$dir" "${options[@]}"

cd "$dir"
export SUITE_SOURCE_DIR="$top" SUITE_BINARY_DIR="$dir"
ctest_cmd=(ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
  exec "${ctest_cmd[@]}"
fi

#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs every test suite.
# GUI and 3D tests need an X server: without a display they run under xvfb-run.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
source "$top/tools/setup.sh"

install_missing
build "$top" "$top/build"

cd "$top/build"
export SUITE_SOURCE_DIR="$top" SUITE_BINARY_DIR="$top/build"
ctest_cmd=(ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
  exec "${ctest_cmd[@]}"
fi

#!/usr/bin/env bash
# Usage: ./run.sh taviroapp|plendorapp|kestodemo
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
source "$top/tools/setup.sh"

program="${1:-}"
case "$program" in
  taviroapp|plendorapp|kestodemo) ;;
  *) echo "Usage: ./run.sh taviroapp|plendorapp|kestodemo" >&2; exit 2 ;;
esac
shift

install_missing
build "$top" "$top/build"

exe="$top/build/$program/$program"
if [ ! -x "$exe" ]; then
  echo "$program is not built yet: this version of the suite does not include it." >&2
  exit 1
fi
cd "$top"
if [ "$program" = kestodemo ]; then
  # Its run folders and videos go to the current folder: keep them out of the sources.
  mkdir -p "$top/build/kestodemo-runs"
  cd "$top/build/kestodemo-runs"
fi
exec "$exe" "$@"

#!/usr/bin/env bash
# Usage: tools/fuzz-seeds.sh <seeds folder> <target...>
# Fills <seeds folder>/<target>/ afresh for each target: the sample data of the
# kind the target reads, the small hand-made seeds of fuzz/seeds/<target>/ and
# the inputs of fuzz/corpus-regression/<target>/. Each seed is named by the
# SHA-1 of its bytes, as libFuzzer names its corpus: files of the same name in
# different folders (data/ holds Parquet.jpg twice) never collide, and equal
# files are kept once.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seeds="$1"
shift

# add <folder> <find arguments...>: copies every file find names into folder.
add() {
  local dir="$1"
  shift
  local file sum
  while IFS= read -r -d '' file; do
    sum="$(sha1sum <"$file")"
    cp -- "$file" "$dir/${sum%% *}"
  done < <(find "$@" -type f -print0)
}

for target in "$@"; do
  dir="$seeds/$target"
  rm -rf "$dir"
  mkdir -p "$dir"
  patterns=()
  case "$target" in
    arena_reader | line_tokenizer) patterns=('*.txt') ;;
    bitmap) patterns=('*.bmp') ;;
    jpeg) patterns=('*.jpg' '*.jpeg') ;;
    robot_file) patterns=('*Robot*.txt') ;;
  esac
  for pattern in "${patterns[@]}"; do
    add "$dir" "$top/data" -iname "$pattern"
  done
  for more in "$top/fuzz/seeds/$target" "$top/fuzz/corpus-regression/$target"; do
    if [ -d "$more" ]; then
      add "$dir" "$more"
    fi
  done
done

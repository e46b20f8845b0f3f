#!/usr/bin/env bash
# Usage: tools/fuzz.sh [seconds per target] [target...]
# Builds the libFuzzer programs of fuzz/ with clang (installing clang and its
# fuzzer run-time when missing) in build-fuzz/, runs every target (or the ones
# named) for the given time, default 180 s each, FUZZ_JOBS (default 4) at once,
# and reports each target's executions and findings. Inputs that crash, leak,
# run out of memory or time are left in build-fuzz/findings/<target>/; the
# growing corpus stays in build-fuzz/corpus/<target>/ for the next run. Exits
# non-zero when anything was found.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/tools/setup.sh"

seconds="${1:-180}"
shift || true
targets=("$@")
jobs="${FUZZ_JOBS:-4}"
work="$top/build-fuzz"

install_missing
PACKAGES=(clang)
install_missing
clang_major="$(clang++ -dumpversion | cut -d. -f1)"
PACKAGES=("libclang-rt-${clang_major}-dev")
install_missing

# Only the fuzz programs and what they link are built, FUZZ_BUILD_JOBS (default 4) at once.
fuzz_options=(-DCMAKE_CXX_COMPILER=clang++ -DSUITE_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF)
if [ -f "$work/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$work" "${fuzz_options[@]}" >/dev/null
else
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S "$top" -B "$work" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "${fuzz_options[@]}"
fi
mapfile -t fuzz_programs < <(cmake --build "$work" --target help | grep -o '\bfuzz_[a-z0-9_]*' | grep -v '^fuzz_entries$' | sort -u)
cmake --build "$work" --parallel "${FUZZ_BUILD_JOBS:-4}" --target "${fuzz_programs[@]}"
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$work"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("${exe##*/fuzz_}")
  done
fi

# Seeds: the sample data of the kind a target reads, hand-made ones and the
# regression inputs.
"$top/tools/fuzz-seeds.sh" "$work/seeds" "${targets[@]}"

run_target() {
  local target="$1"
  local exe="$work/fuzz/fuzz_$target"
  mkdir -p "$work/corpus/$target" "$work/findings/$target" "$work/logs"
  local options=()
  [ -f "$top/fuzz/$target.dict" ] && options+=(-dict="$top/fuzz/$target.dict")
  # Arena texts of a few kilobytes reach every rule; the regression corpus holds
  # the lines beyond the length limit.
  [ "$target" = arena_reader ] && options+=(-max_len=16384)
  # Leaks are findings; an input may take 10 s and 512 MB in one allocation.
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$top/tools/lsan-suppressions.txt" \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -print_final_stats=1 -artifact_prefix="$work/findings/$target/" "${options[@]}" \
      "$work/corpus/$target" "$work/seeds/$target" \
      >"$work/logs/$target.log" 2>&1 || true
}

echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at once (logs in $work/logs/)"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

found=0
printf '%-16s %14s %10s %8s\n' target executions findings corpus
for target in "${targets[@]}"; do
  log="$work/logs/$target.log"
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  findings="$(find "$work/findings/$target" -type f | wc -l)"
  corpus="$(find "$work/corpus/$target" -type f | wc -l)"
  printf '%-16s %14s %10s %8s\n' "$target" "${execs:-?}" "$findings" "$corpus"
  [ "$findings" -gt 0 ] && found=1
  [ -z "$execs" ] && { echo "  $target did not finish its run: see $log"; found=1; }
done
exit "$found"

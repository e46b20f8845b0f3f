# Settings of the AddressSanitizer + UndefinedBehaviorSanitizer build, sourced by
# test.sh --sanitize: the CMake options and the run-time options every test
# program inherits. Any report ends the program with an error, so CTest fails.
SANITIZE_CMAKE_OPTIONS=(-DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF)
_sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:exitcode=23:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=23"
# Leaks of the system's OpenGL (Mesa) and D-Bus libraries only; never ours.
export LSAN_OPTIONS="suppressions=$_sanitizer_dir/lsan-suppressions.txt:print_suppressions=0"
unset _sanitizer_dir

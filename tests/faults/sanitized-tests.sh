#!/usr/bin/env bash
# The test suites again in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (AMBER_SANITIZE=ON): unit, fault, platform and end-to-end tests, and the real application
# under the fault tests. The fuzz targets are left out: their own build is sanitized already.
#
#   tests/faults/sanitized-tests.sh [build dir]      (make test-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-asan}
jobs=${JOBS:-2}

[[ -f $build/CMakeCache.txt ]] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBER_SANITIZE=ON
grep -q '^AMBER_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || { echo "$build is not a sanitizer build"; exit 1; }
cmake --build "$build" -j "$jobs"

# Leaks are checked everywhere; what GTK, GLib, fontconfig and WebKit keep until exit on
# purpose (type registrations, caches) is suppressed by library, nothing of the project's own.
export LSAN_OPTIONS="suppressions=$root/tests/faults/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# The two kill tests check the settings file on disk, which the sanitizers add nothing to; the
# settings writer's kill window (0-30 ms after start) is also shorter than an instrumented start.
ctest --output-on-failure -j "$jobs" -E '^(fuzz_|faults\.kill_during_keeps$|defaults_store_survives_sigkill$)' "${@:2}"

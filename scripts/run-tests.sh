#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test (the fuzz targets' build beside them),
# then each fuzz target for a bounded time. Prints the time of each phase at the end: the fuzz build's
# is what is left of it once the tests are done.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

status=0
tests_failed=0
# What failed, in short, at the very end of the output where it is seen first: the failing test cases and
# their failure messages.
failure_digest() {
  local log="$build/Testing/Temporary/LastTest.log"
  [ "$tests_failed" -ne 0 ] && [ -f "$log" ] || return 0
  echo "Failures in short:"
  grep -a -E ': Failure$|^Gave up|^Failed$|Expected|Which is|actual:|^\[  FAILED  \]' "$log" |
    grep -v -E '^\[  FAILED  \] [0-9]+ tests?, listed below' | head -n 80 | sed 's/^/  /'
}
# The fuzz targets build in their own clang build and run for a bounded time each.
source "$root/scripts/fuzzers.sh"
fuzz_build_pid=""
fuzz_build_log="$(mktemp)"
# The phase times are printed however the run ends.
trap '[ -z "$fuzz_build_pid" ] || kill "$fuzz_build_pid" 2>/dev/null; rm -f "$fuzz_build_log"; failure_digest; phase_summary' EXIT
phase install "$root/scripts/install-deps.sh"
phase configure glimmora_configure
phase build cmake --build "$build"

# The fuzz build needs nothing of the tests: it runs beside them at the lowest priority, on the cores
# the tests leave idle while they wait (on a window, a timer, a server), and the tests keep the cores
# whenever they want them.
(
  renice -n 19 -p "$BASHPID" >/dev/null
  fuzz_build
) >"$fuzz_build_log" 2>&1 &
fuzz_build_pid=$!
# Its output and status once the tests are done.
fuzz_build_wait() {
  local status=0
  wait "$fuzz_build_pid" || status=$?
  fuzz_build_pid=""
  cat "$fuzz_build_log"
  return $status
}

export QT_QPA_PLATFORM=offscreen
phase tests ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || { status=$?; tests_failed=1; }
if phase fuzz-build fuzz_build_wait; then
  phase fuzz-runs fuzz_run || status=$?
else
  status=1
fi
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test, then each fuzz target for a bounded time.
# Prints the time of each phase at the end.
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
# The phase times are printed however the run ends.
trap 'failure_digest; phase_summary' EXIT
phase install "$root/scripts/install-deps.sh"
phase configure glimmora_configure
phase build cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
phase tests ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || { status=$?; tests_failed=1; }
# The fuzz targets build in their own clang build and run for a bounded time each.
source "$root/scripts/fuzzers.sh"
if phase fuzz-build fuzz_build; then
  phase fuzz-runs fuzz_run || status=$?
else
  status=1
fi
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test, then each fuzz target for a bounded time.
# Prints the time of each phase at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

status=0
# The phase times are printed however the run ends.
trap phase_summary EXIT
phase install "$root/scripts/install-deps.sh"
phase configure glimmora_configure
phase build cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
phase tests ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
# The fuzz targets build in their own clang build and run for a bounded time each.
source "$root/scripts/fuzzers.sh"
if phase fuzz-build fuzz_build; then
  phase fuzz-runs fuzz_run || status=$?
else
  status=1
fi
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test, then each fuzz target for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLIMMORA_BUILD_DIR:-$root/build}"
start=$(date +%s)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
# The fuzz targets run for a bounded time in their own clang build.
"$root/scripts/run-fuzzers.sh" || status=$?
echo "Build and tests took $(( $(date +%s) - start )) s."
exit $status

#!/usr/bin/env bash
# Configures and builds the project into ./build (or $GLIMMORA_BUILD_DIR). Extra arguments name targets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLIMMORA_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${GLIMMORA_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$build" ${1:+--target "$@"}

#!/usr/bin/env bash
# Configures and builds the project into ./build (or $GLIMMORA_BUILD_DIR). Extra arguments name targets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

glimmora_configure
cmake --build "$build" ${1:+--target "$@"}

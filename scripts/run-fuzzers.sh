#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a bounded time ($GLIMMORA_FUZZ_SECONDS, 30 by
# default). A crash or sanitizer report fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$root/scripts/fuzzers.sh"

fuzz_build
fuzz_run

#!/usr/bin/env bash
# Writes the seed corpus (fuzz/corpus/<Target>/) of every fuzz target that makes its own seeds: each such
# target, run with GLIMMORA_FUZZ_WRITE_SEEDS naming a folder, writes small valid inputs there (pictures,
# saved sessions, configurations) through the product's own code and encoders, and exits. The seeds are
# committed; run this again after a change of the formats they stand for. Builds the fuzz targets first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$root/scripts/fuzzers.sh"

fuzz_build
export QT_QPA_PLATFORM=offscreen
for source in "${fuzz_sources[@]}"; do
  grep -q GLIMMORA_FUZZ_WRITE_SEEDS "$source" || continue
  name="$(basename "$source" .cpp)"
  seeds="$(dirname "$source")/corpus/$name"
  rm -rf "$seeds"
  echo "Writing the seeds of $name into ${seeds#$root/}"
  (cd "$fuzz_build_dir" && GLIMMORA_FUZZ_WRITE_SEEDS="$seeds" ASAN_OPTIONS=detect_leaks=0 "./bin/$name")
  ls "$seeds"
done

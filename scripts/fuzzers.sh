# The fuzz targets (fuzz/*.cpp beside a library): a clang build of only them and the libraries they
# link, instrumented so the fuzzer's coverage reaches the code under test, and a bounded run of each
# ($GLIMMORA_FUZZ_SECONDS, 30 by default) from its seed corpus (fuzz/corpus/<Target>/), one per core at
# a time. A crash or sanitizer report fails the run. Sourced after common.sh.
fuzz_build_dir="${GLIMMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
fuzz_seconds="${GLIMMORA_FUZZ_SECONDS:-30}"
mapfile -t fuzz_sources < <(find "$root/Platform" "$root/Applications" "$root/Proc" -path '*/fuzz/*.cpp' | sort)

fuzz_build() {
  local p targets=()
  for p in clang libclang-rt-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      local SUDO=""
      if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
      export DEBIAN_FRONTEND=noninteractive
      $SUDO apt-get update -qq
      $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
      break
    fi
  done
  for p in "${fuzz_sources[@]}"; do targets+=("$(basename "$p" .cpp)"); done
  [ ${#targets[@]} -gt 0 ] || return 0
  # The build type of its own adds no flags of CMake's: -O1 keeps the extra build short.
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
    -DGLIMMORA_BUILD_FUZZERS=ON -DGLIMMORA_BUILD_TESTS=OFF -DGLIMMORA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="-O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -gline-tables-only" \
    -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -gline-tables-only" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" > /dev/null
  cmake --build "$fuzz_build_dir" --target "${targets[@]}"
}

# Runs one target for its time from its seeds; its output's end goes to the given file.
fuzz_run_one() {
  local source="$1" out="$2" name corpus seeds status=0
  name="$(basename "$source" .cpp)"
  # New inputs go to a scratch folder; the seeds in the checkout are only read.
  corpus="$(mktemp -d)"
  seeds="$(dirname "$source")/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  {
    echo "Fuzzing $name for $fuzz_seconds s${seeds:+ from ${seeds#$root/}}"
    (cd "$fuzz_build_dir" && "./bin/$name" -max_total_time="$fuzz_seconds" -detect_leaks=0 \
      -print_final_stats=1 "$corpus" ${seeds:+"$seeds"} 2>&1 | tail -30; exit "${PIPESTATUS[0]}") || status=1
  } >"$out" 2>&1
  rm -rf "$corpus"
  return $status
}

# Each target runs single-threaded for its full time: as many run side by side as there are cores
# ($GLIMMORA_FUZZ_JOBS), each target's output printed whole, in the targets' order.
fuzz_run() {
  local i status=0 logs jobs="${GLIMMORA_FUZZ_JOBS:-$(nproc)}"
  export QT_QPA_PLATFORM=offscreen
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  logs="$(mktemp -d)"
  local pids=() running=0
  for i in "${!fuzz_sources[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    fuzz_run_one "${fuzz_sources[$i]}" "$logs/$i.log" && echo 0 >"$logs/$i.status" || echo 1 >"$logs/$i.status" &
    pids+=($!)
    running=$((running + 1))
  done
  wait "${pids[@]}" 2>/dev/null || true
  for i in "${!fuzz_sources[@]}"; do
    cat "$logs/$i.log"
    [ "$(cat "$logs/$i.status" 2>/dev/null)" = 0 ] || status=1
  done
  rm -rf "$logs"
  return $status
}

#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*.cpp beside a library) with clang and runs each for a bounded time
# ($GLIMMORA_FUZZ_SECONDS, 30 by default). A crash or sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLIMMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${GLIMMORA_FUZZ_SECONDS:-30}"

for p in clang libclang-rt-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
    break
  fi
done

mapfile -t targets < <(find "$root/Platform" "$root/Applications" "$root/Proc" -path '*/fuzz/*.cpp' \
  -exec basename {} .cpp \; | sort)
if [ ${#targets[@]} -eq 0 ]; then
  exit 0
fi

# The libraries are instrumented too, so that the fuzzer's coverage reaches the code under test. The
# build type of its own adds no flags of CMake's: -O1 keeps the extra build short.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
  -DGLIMMORA_BUILD_FUZZERS=ON -DGLIMMORA_BUILD_TESTS=OFF -DGLIMMORA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="-O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -gline-tables-only" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" > /dev/null
cmake --build "$build" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  corpus="$(mktemp -d)"
  echo "Fuzzing $t for $seconds s"
  (cd "$build" && "./bin/$t" -max_total_time="$seconds" -detect_leaks=0 -print_final_stats=1 "$corpus" 2>&1 | tail -30)
  rm -rf "$corpus"
done

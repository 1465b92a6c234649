#!/usr/bin/env bash
# Builds the project with sanitizers into a folder of its own and runs the tests there; any sanitizer
# report fails the test that meets it, and the report stands in the test's output.
#
#   scripts/run-sanitized-tests.sh [address]   AddressSanitizer and UndefinedBehaviorSanitizer, every test
#   scripts/run-sanitized-tests.sh thread      ThreadSanitizer, the tests of the libraries whose threads
#                                              share documents and frames
#
# Extra arguments go to CTest (for example -R EditCore.PainterTest, or -j 4 on a shared machine).
# A sanitizer report stops the process that meets it with a failing status; a report that reaches a
# test's output from a process whose status the test does not check (a helper process, a real-window
# script's editor) still fails the run: the output of every test is searched for reports at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mode="${1:-address}"
test_timeout=""
[ $# -gt 0 ] && shift

# The libraries ThreadSanitizer covers: the documents, frames and the processing runtime's threads.
thread_libraries=(EditCore MediaCore MediaRuntime RuntimeFx RuntimeFxOps)

case "$mode" in
  address)
    sanitized_build="${GLIMMORA_SANITIZED_BUILD_DIR:-$root/build-sanitized}"
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    link_flags="-fsanitize=address,undefined"
    targets=()
    test_filter=()
    # The tests run several times slower under AddressSanitizer: their time limits grow to match.
    timeout_scale=4
    # detect_leaks=0: leaks are looked for in the fuzz runs; the test suite checks reads and writes.
    # check_initialization_order without strict_init_order: the libraries' constants are initialised
    # before the programs that read them load, which the strict check reports all the same.
    export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    ;;
  thread)
    sanitized_build="${GLIMMORA_SANITIZED_BUILD_DIR:-$root/build-sanitized-thread}"
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    link_flags="-fsanitize=thread"
    targets=()
    for library in "${thread_libraries[@]}"; do targets+=("${library}Tests"); done
    test_filter=(-R "^($(IFS='|'; echo "${thread_libraries[*]}"))\\.")
    # ThreadSanitizer runs the frame-sized tests many times slower: the longest suite took 8 minutes and the
    # whole run 16 (ctest -j 3 on a machine loaded well beyond its cores); the limits leave room for more.
    timeout_scale=8
    # allocator_may_return_null=1: a size beyond memory fails as std::bad_alloc, as without the sanitizer.
    # history_size=7: the longest access history, so that both sides of a report keep their stacks (and a
    # suppression can see the library they lie in).
    export TSAN_OPTIONS="halt_on_error=1:allocator_may_return_null=1:history_size=7:second_deadlock_stack=1:suppressions=$root/scripts/tsan-suppressions.txt${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
    ;;
  *)
    echo "usage: $0 [address|thread] [ctest arguments...]" >&2
    exit 2
    ;;
esac

trap phase_summary EXIT
phase install "$root/scripts/install-deps.sh"
phase configure cmake -S "$root" -B "$sanitized_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLIMMORA_BUILD_BENCHMARKS=OFF -DGLIMMORA_BUILD_FUZZERS=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$link_flags" -DGLIMMORA_TEST_TIMEOUT_SCALE="$timeout_scale"
phase build cmake --build "$sanitized_build" ${targets[@]:+--target "${targets[@]}"}

export QT_QPA_PLATFORM=offscreen
status=0
phase tests ctest --test-dir "$sanitized_build" --output-on-failure -j "$(nproc)" "${test_filter[@]}" "$@" ||
  status=$?

# Reports that did not fail their test: printed with the test they stand in, and the run fails.
reports() {
  local log="$sanitized_build/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $0 }
    /ERROR: (AddressSanitizer|ThreadSanitizer|LeakSanitizer)|WARNING: ThreadSanitizer|runtime error: / {
      if (test != shown) { print test; shown = test }
      print "  " $0; found = 1
    }
    END { exit found ? 1 : 0 }' "$log"
}
if ! reports_found=$(reports); then
  echo "Sanitizer reports in the tests' output:"
  echo "$reports_found"
  [ "$status" -ne 0 ] || status=1
fi
exit $status

# Every test runs under cmake/testing/local-network-only.sh, which fails it when one of its processes
# connects to, sends to or looks up a name on anything but this machine's loopback. GLIMMORA_TEST_LAUNCHER
# is the command that goes before each test's own; it is empty when the guard is off, or when strace is
# missing or cannot trace here (the tests then run unguarded, and configuring says so).
option(GLIMMORA_TEST_LOCAL_NETWORK_ONLY "Fail a test that reaches past 127.0.0.1 (traced with strace)" ON)

set(GLIMMORA_TEST_LAUNCHER "")
if(GLIMMORA_TEST_LOCAL_NETWORK_ONLY)
    find_program(GLIMMORA_STRACE strace)
    set(traced 1)
    if(GLIMMORA_STRACE)
        execute_process(
            COMMAND "${GLIMMORA_STRACE}" -f -qq --seccomp-bpf -e trace=connect -o /dev/null -- true
            RESULT_VARIABLE traced OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(traced EQUAL 0)
        set(GLIMMORA_TEST_LAUNCHER bash "${PROJECT_SOURCE_DIR}/cmake/testing/local-network-only.sh")
        # The guard catches what it should, and lets the rest through.
        add_test(NAME Testing.LocalNetworkOnly
                 COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/testing/local-network-only-check.sh"
                         "${PROJECT_SOURCE_DIR}/cmake/testing/local-network-only.sh")
        set_tests_properties(Testing.LocalNetworkOnly PROPERTIES TIMEOUT 60)
    else()
        message(WARNING "strace is missing or cannot trace here: tests run without the local-network guard")
    endif()
endif()

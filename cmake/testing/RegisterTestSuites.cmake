# Run by CTest when it loads the tests (through the include file glimmora_add_tests writes): lists the
# test executable's tests and registers one CTest test per GoogleTest suite, which runs every test of
# the suite in one process. Test lists are cached beside the executable and made again when it changes.
#
# Set before it is included: TEST_EXECUTABLE, TEST_NAME_PREFIX, TEST_ENVIRONMENT, TEST_WORKING_DIRECTORY, CTEST_FILE.
# The file it writes runs each suite after ${test_launcher} (the local-network guard) with the time limit
# ${test_timeout} in seconds, both of which the includer sets; the suites named in ${test_shards}
# ("<Suite>=<count>", a list) run as that many shards, through GoogleTest's sharding variables.

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    # A test executable that cannot even list its tests is one failing test, not a silent gap.
    file(WRITE "${CTEST_FILE}"
         "add_test([==[${TEST_NAME_PREFIX}.ListTests]==] [==[${TEST_EXECUTABLE}]==] --gtest_list_tests)\n")
    message(WARNING "${TEST_EXECUTABLE} could not list its tests (${result}):\n${listing}${listing_errors}")
    return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with '.', optionally followed by a type comment:
    # "PaintEngineTest." or "Formats/SaveTest.  # TypeParam = ...".
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
            continue()
        endif()
        set(count 1)
        foreach(shard IN LISTS test_shards)
            if(shard MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
                set(count ${CMAKE_MATCH_2})
            endif()
        endforeach()
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            set(name "${TEST_NAME_PREFIX}.${suite}")
            set(environment "${TEST_ENVIRONMENT}")
            if(count GREATER 1)
                math(EXPR number "${index} + 1")
                string(APPEND name ".${number}of${count}")
                string(APPEND environment ";GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index}")
            endif()
            string(APPEND script
                   "add_test([==[${name}]==] \${test_launcher} [==[${TEST_EXECUTABLE}]==]"
                   " [==[--gtest_filter=${suite}.*]==]"
                   " --gtest_brief=1)\n"
                   "set_tests_properties([==[${name}]==] PROPERTIES"
                   " WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]"
                   " ENVIRONMENT [==[${environment}]==] TIMEOUT \${test_timeout})\n")
        endforeach()
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")

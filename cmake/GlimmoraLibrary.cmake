# One call adds a shared library from the folder's include/ and src/, its export header, its ALIAS
# names, and, where the folder has them, its test executable (tests/*.cpp) and benchmark (bench/*.cpp).
#
#   glimmora_library(BaseRuntime
#       ALIASES libBaseRuntime libDataIO
#       LINKS Qt5::Core            # public
#       PRIVATE_LINKS dl           # private
#       TEST_LINKS Qt5::Widgets    # extra libraries of the test executable
#       TEST_DEPENDS SomeModule    # targets the tests need built first
#       TEST_QAPPLICATION          # the tests run with one QApplication
#       PLUGIN)                    # loaded by name at run time (see below)
#
# A PLUGIN library is opened by name while the program runs (an effect plug-in or muxer of the
# processing runtime, a tool of the editing window), so nothing links it: the flag lists it in the
# global property GLIMMORA_PLUGINS, and every program that loads plug-ins depends on all of them once
# the whole tree is configured (glimmora_program(... LOADS_PLUGINS)).
include(GenerateExportHeader)

define_property(GLOBAL PROPERTY GLIMMORA_PLUGINS
    BRIEF_DOCS "Libraries the programs load by name at run time"
    FULL_DOCS "Filled by glimmora_library(... PLUGIN); read once configuration has ended.")
set_property(GLOBAL PROPERTY GLIMMORA_PLUGINS "")

# Qt's catalogue compiler (qttools5-dev-tools): from its CMake package when that is installed, else the
# program beside qmake.
find_package(Qt5LinguistTools QUIET)
if(TARGET Qt5::lrelease)
    set(GLIMMORA_LRELEASE Qt5::lrelease)
elseif(NOT GLIMMORA_LRELEASE)
    get_target_property(glimmora_qmake Qt5::qmake IMPORTED_LOCATION)
    get_filename_component(glimmora_qt_bin "${glimmora_qmake}" DIRECTORY)
    find_program(GLIMMORA_LRELEASE NAMES lrelease lrelease-qt5 HINTS "${glimmora_qt_bin}" REQUIRED
                 DOC "Qt's translation catalogue compiler")
endif()

# moc and uic run again when the target's list of files changes (a globbed file added): the code
# generator's own dependency file lists only the files it has already seen, so a new file that includes
# its own .moc would otherwise not be scanned until something else changed.
function(glimmora_autogen_follows_sources TARGET)
    get_target_property(target_sources ${TARGET} SOURCES)
    string(SHA1 digest "${target_sources}")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${TARGET}_autogen.sources")
    set(previous)
    if(EXISTS "${stamp}")
        file(READ "${stamp}" previous)
    endif()
    if(NOT previous STREQUAL digest)
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_autogen/timestamp")
        file(WRITE "${stamp}" "${digest}")
    endif()
endfunction()

function(glimmora_library NAME)
    cmake_parse_arguments(ARG "TEST_QAPPLICATION;PLUGIN" "" "ALIASES;LINKS;PRIVATE_LINKS;TEST_LINKS;TEST_DEPENDS"
                          ${ARGN})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h"
         "${CMAKE_CURRENT_SOURCE_DIR}/include/*.h"
         "${CMAKE_CURRENT_SOURCE_DIR}/src/*.qrc"
         "${CMAKE_CURRENT_SOURCE_DIR}/src/*.ui")
    add_library(${NAME} SHARED ${sources})
    glimmora_autogen_follows_sources(${NAME})
    set_target_properties(${NAME} PROPERTIES
        UNITY_BUILD ${GLIMMORA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${GLIMMORA_UNITY_BATCH_SIZE})

    string(TOUPPER "${NAME}" upper)
    generate_export_header(${NAME}
        BASE_NAME ${upper}
        EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/include/${NAME}/${NAME}Export.h")

    target_include_directories(${NAME}
        PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" "${CMAKE_CURRENT_BINARY_DIR}/include"
        PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
    target_link_libraries(${NAME} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})

    foreach(alias IN LISTS ARG_ALIASES)
        add_library(${alias} ALIAS ${NAME})
    endforeach()
    # Where the look-and-feel manager looks for the library's "<module>_<locale>.qm".
    glimmora_add_catalogues(${NAME} "${CMAKE_CURRENT_SOURCE_DIR}/src/locales" "/resources/locales")
    if(ARG_PLUGIN)
        set_property(GLOBAL APPEND PROPERTY GLIMMORA_PLUGINS ${NAME})
    endif()

    set(qapplication)
    if(ARG_TEST_QAPPLICATION)
        set(qapplication QAPPLICATION)
    endif()
    glimmora_add_tests(${NAME} ${qapplication} LINKS ${ARG_TEST_LINKS} DEPENDS ${ARG_TEST_DEPENDS})
    glimmora_add_benchmarks(${NAME})
    glimmora_add_fuzzers(${NAME})
endfunction()

# Test executable <Target>Tests from tests/*.cpp (with tests/*.qrc resources), registered with CTest
# suite by suite.
function(glimmora_add_tests TARGET)
    cmake_parse_arguments(ARG "QAPPLICATION" "" "LINKS;DEPENDS" ${ARGN})
    if(NOT GLIMMORA_BUILD_TESTS)
        return()
    endif()
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.qrc")
    if(NOT test_sources)
        return()
    endif()
    if(ARG_QAPPLICATION)
        list(APPEND test_sources "${PROJECT_SOURCE_DIR}/cmake/testing/QApplicationEnvironment.cpp")
        list(APPEND ARG_LINKS Qt5::Widgets)
    endif()
    # Under ThreadSanitizer OpenCV's parallel loops run on threads it sees start and end.
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
        set(loops "${PROJECT_SOURCE_DIR}/cmake/testing/ThreadSanitizerLoops.cpp")
        set_source_files_properties("${loops}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        list(APPEND test_sources "${loops}")
        list(APPEND ARG_LINKS opencv_core)
    endif()
    add_executable(${TARGET}Tests ${test_sources})
    glimmora_autogen_follows_sources(${TARGET}Tests)
    target_include_directories(${TARGET}Tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_compile_options(${TARGET}Tests PRIVATE ${GLIMMORA_TEST_OPTIMIZATION})
    set_target_properties(${TARGET}Tests PROPERTIES
        UNITY_BUILD ${GLIMMORA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${GLIMMORA_TEST_UNITY_BATCH_SIZE})
    target_link_libraries(${TARGET}Tests PRIVATE ${TARGET} ${ARG_LINKS} GTest::gmock GTest::gtest_main)
    glimmora_add_catalogues(${TARGET}Tests "${CMAKE_CURRENT_SOURCE_DIR}/tests/locales" "/${TARGET}Tests/locales")
    if(ARG_DEPENDS)
        add_dependencies(${TARGET}Tests ${ARG_DEPENDS})
    endif()
    glimmora_register_test_suites(${TARGET}Tests ${TARGET})
endfunction()

# Registers the executable's tests with CTest suite by suite (<Prefix>.<Suite>): each suite runs in one
# process, so the cost of starting a test process is paid once a suite rather than once a test. The
# suites are listed when CTest starts, again whenever the executable has changed. A suite too long for one
# time limit is split into shards run as separate tests (<Prefix>.<Suite>.<index>of<count>): the
# executable's GLIMMORA_TEST_SHARDS property lists them as "<Suite>=<count>".
function(glimmora_register_test_suites EXECUTABLE PREFIX)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${EXECUTABLE}")
    set(script "${PROJECT_SOURCE_DIR}/cmake/testing/RegisterTestSuites.cmake")
    math(EXPR timeout "600 * ${GLIMMORA_TEST_TIMEOUT_SCALE}")
    string(CONCAT content
        "set(executable [==[$<TARGET_FILE:${EXECUTABLE}>]==])\n"
        "set(suites [==[${base}_suites.cmake]==])\n"
        "set(test_launcher [==[${GLIMMORA_TEST_LAUNCHER}]==])\n"
        "set(test_timeout ${timeout})\n"
        "set(test_shards [==[$<TARGET_PROPERTY:${EXECUTABLE},GLIMMORA_TEST_SHARDS>]==])\n"
        "if(NOT EXISTS \"\${executable}\")\n"
        "    add_test([==[${PREFIX}.NOT_BUILT]==] [==[${EXECUTABLE}_NOT_BUILT]==])\n"
        "else()\n"
        "    if(NOT EXISTS \"\${suites}\" OR NOT \"\${suites}\" IS_NEWER_THAN \"\${executable}\"\n"
        "       OR NOT \"\${suites}\" IS_NEWER_THAN [==[${script}]==]\n"
        "       OR NOT \"\${suites}\" IS_NEWER_THAN [==[${base}_include.cmake]==])\n"
        "        set(TEST_EXECUTABLE \"\${executable}\")\n"
        "        set(TEST_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
        "        set(TEST_NAME_PREFIX [==[${PREFIX}]==])\n"
        "        set(TEST_ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==])\n"
        "        set(CTEST_FILE \"\${suites}\")\n"
        "        include([==[${script}]==])\n"
        "    endif()\n"
        "    include(\"\${suites}\")\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# Translation catalogues: every <folder>/*.ts, compiled by lrelease, goes into the target's Qt resources
# as <prefix>/<name>.qm. The catalogues are kept by hand: their source texts are the texts the code
# translates, in the contexts it translates them in.
function(glimmora_add_catalogues TARGET FOLDER PREFIX)
    file(GLOB catalogues CONFIGURE_DEPENDS "${FOLDER}/*.ts")
    if(NOT catalogues)
        return()
    endif()
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_catalogues")
    set(entries "")
    set(compiled "")
    foreach(catalogue IN LISTS catalogues)
        get_filename_component(name "${catalogue}" NAME_WE)
        set(qm "${folder}/${name}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND ${GLIMMORA_LRELEASE} -silent "${catalogue}" -qm "${qm}"
            DEPENDS "${catalogue}"
            COMMENT "Compiling the catalogue ${name}"
            VERBATIM)
        list(APPEND compiled "${qm}")
        string(APPEND entries "        <file>${name}.qm</file>\n")
    endforeach()
    set(qrc "${folder}/${TARGET}Catalogues.qrc")
    file(CONFIGURE OUTPUT "${qrc}"
         CONTENT "<RCC>\n    <qresource prefix=\"${PREFIX}\">\n${entries}    </qresource>\n</RCC>\n")
    set(source "${folder}/qrc_${TARGET}Catalogues.cpp")
    add_custom_command(OUTPUT "${source}"
        COMMAND Qt5::rcc --format-version 1 --name ${TARGET}Catalogues -o "${source}" "${qrc}"
        DEPENDS "${qrc}" ${compiled}
        VERBATIM)
    set_source_files_properties("${source}" PROPERTIES SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${TARGET} PRIVATE "${source}")
endfunction()

# Benchmark executable <Target>Bench from bench/*.cpp (Google Benchmark); not run by CTest.
function(glimmora_add_benchmarks TARGET)
    if(NOT GLIMMORA_BUILD_BENCHMARKS)
        return()
    endif()
    file(GLOB bench_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
    if(NOT bench_sources)
        return()
    endif()
    add_executable(${TARGET}Bench ${bench_sources})
    target_link_libraries(${TARGET}Bench PRIVATE ${TARGET} benchmark::benchmark_main)
endfunction()

# One libFuzzer executable per fuzz/*.cpp, named after the file; built only with
# GLIMMORA_BUILD_FUZZERS on clang.
function(glimmora_add_fuzzers TARGET)
    if(NOT GLIMMORA_BUILD_FUZZERS)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
    endif()
    file(GLOB fuzz_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
    foreach(source IN LISTS fuzz_sources)
        get_filename_component(name "${source}" NAME_WE)
        add_executable(${name} "${source}")
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
        target_link_libraries(${name} PRIVATE ${TARGET})
        # The set-up the targets share (Testing/FuzzTarget.h), header only.
        target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/Testing/include")
    endforeach()
endfunction()

# A program in <build>/bin from the given sources. LOADS_PLUGINS: building the program builds every
# PLUGIN library too, the ones configured after it included.
function(glimmora_program NAME)
    cmake_parse_arguments(ARG "LOADS_PLUGINS" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${NAME} ${ARG_SOURCES})
    glimmora_autogen_follows_sources(${NAME})
    target_link_libraries(${NAME} PRIVATE ${ARG_LINKS})
    if(ARG_LOADS_PLUGINS)
        glimmora_depend_on_plugins(${NAME})
    endif()
endfunction()

# Makes the target depend on every PLUGIN library of the tree. The list is complete only once every
# folder is configured, so the dependency is added at the end of the top-level configuration.
function(glimmora_depend_on_plugins TARGET)
    _glimmora_at_end_of_configuration(_glimmora_add_plugin_dependencies ${TARGET})
endfunction()

# Calls the function with the arguments once the whole tree is configured (every PLUGIN library known).
function(_glimmora_at_end_of_configuration FUNCTION)
    set(arguments "")
    foreach(argument IN LISTS ARGN)
        string(APPEND arguments " [[${argument}]]")
    endforeach()
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL ${FUNCTION}${arguments})")
endfunction()

# Writes the names of all PLUGIN libraries, one a line, to the file once configuration has ended.
function(glimmora_write_plugin_list FILE)
    _glimmora_at_end_of_configuration(_glimmora_write_plugin_list ${FILE})
endfunction()

function(_glimmora_write_plugin_list FILE)
    get_property(plugins GLOBAL PROPERTY GLIMMORA_PLUGINS)
    list(JOIN plugins "\n" lines)
    file(CONFIGURE OUTPUT "${FILE}" CONTENT "${lines}\n" @ONLY)
endfunction()

# Compiles the target with the definition NAME="plugin1,plugin2,...," naming every PLUGIN library.
function(glimmora_define_plugin_list TARGET NAME)
    _glimmora_at_end_of_configuration(_glimmora_define_plugin_list ${TARGET} ${NAME})
endfunction()

function(_glimmora_define_plugin_list TARGET NAME)
    get_property(plugins GLOBAL PROPERTY GLIMMORA_PLUGINS)
    list(JOIN plugins "," names)
    if(names)
        string(APPEND names ",")
    endif()
    set_property(TARGET ${TARGET} APPEND PROPERTY COMPILE_DEFINITIONS "${NAME}=\"${names}\"")
endfunction()

function(_glimmora_add_plugin_dependencies TARGET)
    get_property(plugins GLOBAL PROPERTY GLIMMORA_PLUGINS)
    if(plugins)
        add_dependencies(${TARGET} ${plugins})
    endif()
endfunction()

# Compiler cache, linker and debug information: what makes a build cheap without changing its results.
include(CheckLinkerFlag)

# Paths in objects and messages are written relative to the checkout, so a build is the same wherever
# the checkout lies (and the compiler cache serves a fresh clone in another folder).
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# ccache, keyed on paths relative to the checkout and not on the build folder. The cache holds the
# normal build and the fuzz build together.
option(GLIMMORA_USE_CCACHE "Compile through ccache when it is installed" ON)
set(GLIMMORA_CCACHE_MAXSIZE "20G" CACHE STRING "Size of the compiler cache")
find_program(CCACHE_PROGRAM ccache)
if(GLIMMORA_USE_CCACHE AND CCACHE_PROGRAM)
    set(launcher env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        CCACHE_NOHASHDIR=1
        "CCACHE_MAXSIZE=${GLIMMORA_CCACHE_MAXSIZE}"
        "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
endif()

# The fastest linker the machine has: mold, then lld, else the compiler's default.
set(GLIMMORA_LINKER "auto" CACHE STRING "Linker: auto, mold, lld or default")
set_property(CACHE GLIMMORA_LINKER PROPERTY STRINGS auto mold lld default)
set(candidates)
if(GLIMMORA_LINKER STREQUAL "auto")
    set(candidates mold lld)
elseif(NOT GLIMMORA_LINKER STREQUAL "default")
    set(candidates ${GLIMMORA_LINKER})
endif()
foreach(linker IN LISTS candidates)
    check_linker_flag(CXX "-fuse-ld=${linker}" GLIMMORA_HAS_LINKER_${linker})
    if(GLIMMORA_HAS_LINKER_${linker})
        add_link_options("-fuse-ld=${linker}")
        message(STATUS "Linking with ${linker}")
        break()
    elseif(NOT GLIMMORA_LINKER STREQUAL "auto")
        message(FATAL_ERROR "The linker ${linker} (GLIMMORA_LINKER) does not work with ${CMAKE_CXX_COMPILER}")
    endif()
endforeach()

# Debug information: by default function names and line tables only (-g1), which is what call stacks,
# crash reports and test failures need and costs far less to compile and link than full information.
set(GLIMMORA_DEBUG_INFO "lines" CACHE STRING "Debug information with -g: lines (-g1) or full (-g)")
set_property(CACHE GLIMMORA_DEBUG_INFO PROPERTY STRINGS lines full)
if(GLIMMORA_DEBUG_INFO STREQUAL "lines")
    foreach(lang C CXX)
        foreach(config DEBUG RELWITHDEBINFO)
            string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_${config}
                   "${CMAKE_${lang}_FLAGS_${config}}")
        endforeach()
    endforeach()
endif()

# Libraries compile their sources in batches (one translation unit for several files), which saves
# parsing the same headers again for every small file. File-local names must therefore be unique
# within a library.
option(GLIMMORA_UNITY_BUILD "Compile each library's sources in batches" ON)
set(GLIMMORA_UNITY_BATCH_SIZE 16 CACHE STRING "Source files in one batch")
# The test executables too: most of a test file's compile is parsing the headers it shares with the
# library's other test files (Qt, GoogleTest, Boost, the standard library), so the test files compile in
# smaller batches of their own. Their file-local names must likewise be unique within a test executable.
set(GLIMMORA_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Test files in one batch")

# Test code is compiled with light optimisation (-Og): it mostly calls into the libraries (built with
# the build type's flags) and compiles markedly faster than at -O2.
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    set(default_test_optimization -Og)
else()
    set(default_test_optimization)
endif()
set(GLIMMORA_TEST_OPTIMIZATION "${default_test_optimization}" CACHE STRING
    "Optimisation flags for the test executables' own files")

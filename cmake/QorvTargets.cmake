# The source tree's root, also when another project (fuzz/) includes this file.
get_filename_component(QORV_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# Precompiled headers (cmake/pch/): parsing the standard, Google Test, engine and game headers is most of
# a test file's compile time and a third of a code file's. A header is precompiled once per set of
# compile flags and reused by every target with those flags. On by default with clang; off with gcc, whose
# build then checks that every file includes what it uses.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_qorv_pch_default ON)
else()
  set(_qorv_pch_default OFF)
endif()
option(QORV_PCH "Precompile the most included headers once per set of compile flags" ${_qorv_pch_default})
# CMake marks a precompiled header as a system header, which would silence every warning in the headers
# it holds: they are compiled as our own code, so -Werror covers them.
set(CMAKE_PCH_PROLOGUE "")

# qorv_precompiled_header(<target> HEADER <file> [DEPS <targets...>] [INCLUDES <folders...>])
# <target> precompiles <file> with the flags of the folder it is made in, the usage requirements of DEPS
# and the include folders INCLUDES; it holds no code. Its users must not define a macro the header sees differently.
function(qorv_precompiled_header target)
  cmake_parse_arguments(ARG "" "HEADER" "DEPS;INCLUDES" ${ARGN})
  if(NOT QORV_PCH)
    return()
  endif()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${QORV_ROOT}/cmake/empty.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADER})
endfunction()

# qorv_use_precompiled_header(<target> <pch target>): <target> reuses the header <pch target> made.
function(qorv_use_precompiled_header target pch)
  if(QORV_PCH AND pch AND TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# Unity builds of the libraries and the test programs: a target's sources compiled up to 32 at a time as
# one file, so the headers each file parses, and the inline functions and templates it instantiates, are
# compiled and optimised once a batch instead of once a file (in a 2-core build the game libraries took 510
# processor-s instead of 554 in batches of 8, the test programs 396 instead of 471, the engine libraries 271
# instead of 308 file by file; the largest batch takes about 90 s). File-local names are unique within a
# target. On by default with clang; off with gcc, whose build checks each file alone (as without
# precompiled headers).
option(QORV_UNITY "Compile each target's sources in batches of files" ${_qorv_pch_default})
set(QORV_UNITY_TEST_BATCH 32 CACHE STRING "Test files compiled together")
set(QORV_UNITY_GAME_BATCH 32 CACHE STRING "Game files compiled together")
set(QORV_UNITY_ENGINE_BATCH 32 CACHE STRING "Engine files compiled together")

# qorv_unity(<target> <batch>): <target> compiles its sources <batch> at a time.
function(qorv_unity target batch)
  if(QORV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# qorv_library(<target> DIR <folder> [DEPS <targets...>])
# One library per code folder: every .cpp/.c below the folder is a source. Files register kinds, widgets
# and other classes at static initialisation and are reached only through those registries, so every
# program links an engine library whole: <target> names the archive (<target>_archive) wrapped in
# WHOLE_ARCHIVE, and everything links <target>, never the archive. A folder with no sources yet becomes
# a plain interface library, so headers-only areas link the same way.
function(qorv_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.c")
  add_library(${target} INTERFACE)
  if(sources)
    add_library(${target}_archive STATIC ${sources})
    set_target_properties(${target}_archive PROPERTIES OUTPUT_NAME ${target})
    target_include_directories(${target}_archive PUBLIC ${QORV_ROOT}/code)
    target_link_libraries(${target}_archive PUBLIC ${ARG_DEPS})
    qorv_use_precompiled_header(${target}_archive "${QORV_LIBRARY_PCH}") # set by the folder
    qorv_unity(${target}_archive ${QORV_UNITY_ENGINE_BATCH})
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_archive>")
  else()
    target_include_directories(${target} INTERFACE ${QORV_ROOT}/code)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qorv_outline_address_checks(<target>)
# In a sanitized build the address checks of <target> call the sanitizer's runtime instead of being
# expanded inline at each access: the same checks, in a smaller object that builds faster and runs a little
# slower. For code whose build costs more than its run.
function(qorv_outline_address_checks target)
  if(NOT QORV_SANITIZE)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-mllvm -asan-instrumentation-with-call-threshold=0")
  else()
    target_compile_options(${target} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
  endif()
endfunction()

# qorv_test(<target> DIR <folder> DEPS <targets...> [SHARDS <n>] [COST <n>])
# One test program per test folder, every .cpp below it. CTest runs the program whole, once (a process per
# test would cost each test the sanitizers' and the GL driver's start-up), or split into <n> shards of its
# tests run side by side (GoogleTest's sharding) when it is long. COST orders the long ones first.
# One test is run alone with `<program> --gtest_filter=Suite.Name`, from the program's folder.
function(qorv_test target)
  cmake_parse_arguments(ARG "" "DIR;SHARDS;COST" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} qorv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${QORV_ROOT}/tests)
  qorv_use_precompiled_header(${target} "${QORV_TEST_PCH}") # set by the folder: engine or game tests
  qorv_unity(${target} ${QORV_UNITY_TEST_BATCH})
  qorv_outline_address_checks(${target}) # built once, run once
  # The program's folder, for its reference files (__FILE__ can be relative: ccache's base folder).
  target_compile_definitions(${target} PRIVATE QORV_TEST_DIR="${ARG_DIR}")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(env "QORV_HEADLESS=1;QORV_TEST_DATA=${ARG_DIR};LC_ALL=C.UTF-8")
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(name ${target})
    set(shard_env "${env}")
    if(ARG_SHARDS GREATER 1)
      math(EXPR number "${index} + 1")
      set(name ${target}.${number}of${ARG_SHARDS})
      set(shard_env "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endif()
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1 WORKING_DIRECTORY ${ARG_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200 COST ${ARG_COST} ENVIRONMENT "${shard_env}")
  endforeach()
endfunction()

# qorv_game_library(<target> DIR <folder>)
# One game library per game folder; only the folder's own sources (sub-folders are libraries of their
# own). Game folders call each other both ways, so programs link them all whole through `spygame`.
function(qorv_game_library target)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${QORV_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${QORV_ROOT}/code)
  target_link_libraries(${target} PUBLIC qorv)
  qorv_use_precompiled_header(${target} "${QORV_GAME_PCH}") # set by the folder
  qorv_unity(${target} ${QORV_UNITY_GAME_BATCH})
  qorv_outline_address_checks(${target}) # builds faster; three play shards measured no slower
  set_property(GLOBAL APPEND PROPERTY QORV_GAME_LIBRARIES ${target})
endfunction()

# qorv_fuzz(<target> SOURCES <files...> DEPS <targets...> [DEMO])
# One libFuzzer target (fuzz/, built when QORV_FUZZ is on): its own sources with the fuzzer's coverage,
# linked with the fuzzer's driver, made in <build>/fuzz/. scripts/fuzz.sh runs every target listed in
# <build>/fuzz/targets.txt from its seeds in fuzz/corpus/<target's name up to the first "_">.
# DEMO: it reads the demo game data, made first (QORV_DEMO_HOME names its folder form).
function(qorv_fuzz target)
  cmake_parse_arguments(ARG "DEMO" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  if(ARG_DEMO) # reads the demo game data (QORV_DEMO_HOME), made before it
    target_compile_definitions(${target} PRIVATE QORV_DEMO_HOME="${QORV_DEMO_HOME}")
    add_dependencies(${target} spygame_demo)
  endif()
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  qorv_use_precompiled_header(${target} spygame_pch) # the libraries' flags, so their header
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY QORV_FUZZ_TARGETS ${target})
endfunction()

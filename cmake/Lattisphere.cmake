# Shared build settings and helpers for every target of the project.

if(LATTISPHERE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LATTISPHERE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(LATTISPHERE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LATTISPHERE_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings (as errors in the test and CI builds) and the project's include
# root, for our own code only.
function(ls_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LATTISPHERE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# ls_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(ls_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  ls_defaults(${name})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# Settings every test process gets: a private home for the device root and
# the registry store, and no real screen or sound device.
set(LS_TEST_ENV
  "LATTISPHERE_HOME=${CMAKE_BINARY_DIR}/test-home"
  "SDL_VIDEODRIVER=dummy"
  "SDL_AUDIODRIVER=dummy")

# ls_add_tests(name SOURCES ... LIBS ... [LABEL label]): one GoogleTest
# binary, each test a CTest entry of its own, labelled with the binary's name
# or the given label (CI runs the label "threads" under ThreadSanitizer).
function(ls_add_tests name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL ${name})
  endif()
  add_executable(${name} ${A_SOURCES})
  ls_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  # The settings go in through env(1) in front of the program: a list in the
  # discovered tests' ENVIRONMENT property keeps only its first entry.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${LS_TEST_ENV}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${A_LABEL}")
endfunction()

# ls_add_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target under clang
# with LATTISPHERE_FUZZ; in every build also a replay program that feeds the
# seed corpus tests/fuzz/corpus/<name>/ through the same entry point, as a test.
function(ls_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  add_executable(replay_${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  ls_defaults(replay_${name})
  target_link_libraries(replay_${name} PRIVATE ${A_LIBS})
  add_test(NAME fuzz_corpus.${name} COMMAND replay_${name} ${corpus})
  set_tests_properties(fuzz_corpus.${name} PROPERTIES ENVIRONMENT "${LS_TEST_ENV}")
  if(LATTISPHERE_FUZZ)
    add_executable(fuzz_${name} ${A_SOURCES})
    ls_defaults(fuzz_${name})
    target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endif()
endfunction()

# ls_add_bench(name SOURCES ... LIBS ...): a Google Benchmark program.
function(ls_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  ls_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A second host build with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (and libFuzzer, which needs clang), driven from this one like the Windows
# builds. It holds only what its tests need: no Windows builds, no benchmarks.
include(ExternalProject)

option(QUORVANE_CLANG_CHECKS "Run the host tests sanitized and fuzz Convert, in a clang build" ON)
if(NOT QUORVANE_CLANG_CHECKS)
  return()
endif()
find_program(QUORVANE_CLANGXX clang++)
if(NOT QUORVANE_CLANGXX)
  message(WARNING "clang++ not found: no sanitized tests, no fuzzing")
  return()
endif()

set(sanitized ${CMAKE_BINARY_DIR}/sanitized)
ExternalProject_Add(sanitized
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${sanitized}
  CMAKE_ARGS
    -DCMAKE_CXX_COMPILER=${QUORVANE_CLANGXX}
    -DCMAKE_BUILD_TYPE=Release
    -DQUORVANE_SANITIZE=ON
    -DQUORVANE_QT=${QUORVANE_QT}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# Leaks the sanitized programs cannot help are listed, each with its reason,
# in tests/lsan.supp.
set(sanitizer_env
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

add_test(NAME sanitized.tests
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${sanitized} --output-on-failure --no-tests=error -j2)
set_tests_properties(sanitized.tests PROPERTIES ENVIRONMENT "${sanitizer_env}" TIMEOUT 900)

add_test(NAME fuzz.convert
  COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run.sh ${sanitized}/fuzz/convert_fuzzer
    ${PROJECT_SOURCE_DIR}/fuzz/corpus/convert ${CMAKE_BINARY_DIR}/fuzz-found 30)
set_tests_properties(fuzz.convert PROPERTIES ENVIRONMENT "${sanitizer_env}" TIMEOUT 120)
set_tests_properties(sanitized.tests fuzz.convert PROPERTIES LABELS sanitized)

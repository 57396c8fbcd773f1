# A cross build of this same tree, driven from the host build: each one gets
# the host's build type and release date, so that one build makes all alike.
#   quorvane_cross_build(NAME BINARY_DIR DIR TOOLCHAIN FILE TESTS ON|OFF
#                        DEPENDS TARGET [ARGS -D...])
include(ExternalProject)

function(quorvane_cross_build name)
  cmake_parse_arguments(PARSE_ARGV 1 cross "" "BINARY_DIR;TOOLCHAIN;TESTS;DEPENDS" "ARGS")
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${cross_BINARY_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${cross_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DQUORVANE_TESTS=${cross_TESTS}
      -DQUORVANE_SOURCE_DATE_EPOCH=${QUORVANE_SOURCE_DATE_EPOCH}
      ${cross_ARGS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS ${cross_DEPENDS})
endfunction()

# The Linux program for arm64, a cross build of this same tree driven from
# the host build like the Windows ones. Its tests run here under qemu's user
# mode emulation: its own (the converter's unit and path tests, the fuzzer's
# corpus) through CMAKE_CROSSCOMPILING_EMULATOR, the program's from the host
# build (tests/arm64).
include(${CMAKE_CURRENT_LIST_DIR}/CrossBuild.cmake)

set(QUORVANE_ARM64_DIR "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$" OR NOT QUORVANE_QT)
  return()  # built natively here, or no Linux program at all
endif()
option(QUORVANE_ARM64 "Cross-build the Linux program for arm64" ON)
if(NOT QUORVANE_ARM64)
  return()
endif()
find_program(QUORVANE_AARCH64_CXX aarch64-linux-gnu-g++)
find_program(QUORVANE_QEMU_AARCH64 qemu-aarch64-static)
if(NOT QUORVANE_AARCH64_CXX OR NOT QUORVANE_QEMU_AARCH64)
  message(WARNING "aarch64-linux-gnu-g++ or qemu-aarch64-static not found: no arm64 build")
  return()
endif()

set(QUORVANE_ARM64_DIR ${CMAKE_BINARY_DIR}/linux-arm64)
quorvane_cross_build(linux_arm64
  BINARY_DIR ${QUORVANE_ARM64_DIR}
  TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/aarch64-linux-gnu.cmake
  TESTS ${QUORVANE_TESTS}
  DEPENDS quorvane_icon_theme
  ARGS
    -DCMAKE_CROSSCOMPILING_EMULATOR=${QUORVANE_QEMU_AARCH64}
    -DQUORVANE_ICON_THEME_DIR=${QUORVANE_ICON_THEME_DIR})

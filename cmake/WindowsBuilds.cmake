# The Windows programs are cross builds of this same tree, one per
# architecture, driven from the host build so that one build makes all.
include(${CMAKE_CURRENT_LIST_DIR}/CrossBuild.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Authenticode.cmake)

option(QUORVANE_WINDOWS "Cross-build the Windows programs with mingw-w64" ON)
# The 32-bit program runs only in the tests' qemu guest, so opening the
# Windows program here (scripts/run-windows.sh) needs only the 64-bit one and
# its compiler.
option(QUORVANE_WINDOWS_32BIT "Cross-build the 32-bit Windows program too" ON)
set(QUORVANE_WINDOWS_ARCHES "")
if(QUORVANE_WINDOWS)
  set(arches x86_64)
  if(QUORVANE_WINDOWS_32BIT)
    list(APPEND arches i686)
  endif()
  foreach(arch IN LISTS arches)
    find_program(QUORVANE_${arch}_CXX ${arch}-w64-mingw32-g++-posix)
    if(NOT QUORVANE_${arch}_CXX)
      message(WARNING "${arch}-w64-mingw32-g++-posix not found: no ${arch} Windows build")
      continue()
    endif()
    # Both carry the test programs: the 32-bit ones run in a qemu guest (tests/vm).
    quorvane_cross_build(windows_${arch}
      BINARY_DIR ${CMAKE_BINARY_DIR}/windows-${arch}
      TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
      TESTS ${QUORVANE_TESTS}
      DEPENDS quorvane_icon
      ARGS -DQUORVANE_ICON=${QUORVANE_ICON_FILE})
    quorvane_authenticode_program(windows_${arch} ${arch} ${CMAKE_BINARY_DIR}/windows-${arch}/quorvane.exe)
    list(APPEND QUORVANE_WINDOWS_ARCHES ${arch})
  endforeach()
endif()

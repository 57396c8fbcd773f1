# GoogleTest compiled from Debian's source package (googletest), for the
# targets that have no GoogleTest library of their own: Windows and the web.
# Gives the targets gtest and gtest_main (also as GTest::gtest, GTest::gtest_main).
find_path(QUORVANE_GOOGLETEST_SOURCE googletest/CMakeLists.txt
  PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUORVANE_GOOGLETEST_SOURCE}/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

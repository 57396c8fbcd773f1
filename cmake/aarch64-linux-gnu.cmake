# Cross build for arm64 Linux with Debian's g++-aarch64-linux-gnu and its
# multi-arch libraries (qt6-base-dev:arm64 and the like, installed beside the
# host's under /usr/lib/aarch64-linux-gnu). Qt's own tools, moc among them,
# are the host's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Where find_package and find_library look under /usr.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(QT_HOST_PATH /usr CACHE PATH "Where Qt's host tools are")

# Cross build for IBM Z Linux (g++-s390x-linux-gnu, libc6-dev-s390x-cross), run under
# qemu-s390x. Big-endian, and long double is an IEEE 128-bit quad, so runtime::Extended is
# SoftExtended.
set(GEMWRIGHT_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(GEMWRIGHT_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

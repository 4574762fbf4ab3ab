# Cross build for little-endian 64-bit POWER Linux (g++-powerpc64le-linux-gnu,
# libc6-dev-ppc64el-cross), run under qemu-ppc64le. long double is IBM's double-double there
# (two doubles, 106 significand bits, the exponent range of double), so runtime::Extended is
# SoftExtended.
set(GEMWRIGHT_CROSS_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(GEMWRIGHT_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

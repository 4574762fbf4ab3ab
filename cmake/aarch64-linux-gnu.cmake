# Cross build for ARM64 Linux (g++-aarch64-linux-gnu, libc6-dev-arm64-cross), run under
# qemu-aarch64. long double is an IEEE 128-bit quad there, so runtime::Extended is SoftExtended.
set(GEMWRIGHT_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GEMWRIGHT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

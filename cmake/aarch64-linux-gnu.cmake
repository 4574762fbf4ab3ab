# Cross build for ARM64 Linux with Debian's aarch64 cross compiler (g++-aarch64-linux-gnu,
# libc6-dev-arm64-cross); the tests run under qemu-aarch64 (qemu-user). There long double is a
# 128-bit quad, so runtime::Extended is SoftExtended. Used by tools/test_arm64.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GEMWRIGHT_ARM64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages only from the ARM64 tree; programs (cmake, the code
# generators) from the host.
set(CMAKE_FIND_ROOT_PATH ${GEMWRIGHT_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# gtest_discover_tests and ctest run the test programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${GEMWRIGHT_ARM64_SYSROOT})

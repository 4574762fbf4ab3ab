# Shared by the Linux cross toolchain files (cmake/<triple>.cmake): Debian's cross compiler
# <triple>-g++ (g++-<triple>, libc6-dev-<arch>-cross), the target's libraries under
# /usr/<triple>, and the test programs run under qemu-user. The including file sets
# GEMWRIGHT_CROSS_TRIPLE, CMAKE_SYSTEM_PROCESSOR and GEMWRIGHT_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)

set(GEMWRIGHT_CROSS_SYSROOT /usr/${GEMWRIGHT_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${GEMWRIGHT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GEMWRIGHT_CROSS_TRIPLE}-g++)

# Libraries, headers and packages only from the target's tree; programs (cmake, the code
# generators) from the host.
set(CMAKE_FIND_ROOT_PATH ${GEMWRIGHT_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# gtest_discover_tests and ctest run the test programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR ${GEMWRIGHT_QEMU} -L ${GEMWRIGHT_CROSS_SYSROOT})

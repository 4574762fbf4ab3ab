# Cross build for 32-bit x86 Linux (g++-i686-linux-gnu, libc6-dev-i386-cross), run under
# qemu-i386. long double is the x87's 80-bit format in 12 bytes, so runtime::Extended is
# HardwareExtended.
set(GEMWRIGHT_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(GEMWRIGHT_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

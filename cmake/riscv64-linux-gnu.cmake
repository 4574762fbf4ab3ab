# Cross build for 64-bit RISC-V Linux (g++-riscv64-linux-gnu, libc6-dev-riscv64-cross), run
# under qemu-riscv64. long double is an IEEE 128-bit quad, so runtime::Extended is SoftExtended.
set(GEMWRIGHT_CROSS_TRIPLE riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(GEMWRIGHT_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

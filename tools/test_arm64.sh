#!/usr/bin/env bash
# Cross-compiles the run-time library, the calculation core and their GoogleTest tests for ARM64
# Linux (the arm64 preset) and runs them under qemu-aarch64. long double is a 128-bit quad there,
# so Extended is the software type and these tests pass only if it gives the x87's figures. Then
# compares a seeded series of whole recalculations run under qemu with the same series on x86-64
# hardware extended (the test preset's, or the file GEMWRIGHT_HARDWARE_DUMP names).
#
# Needs g++-aarch64-linux-gnu, libc6-dev-arm64-cross, qemu-user and Debian's GoogleTest sources
# in /usr/src/googletest (libgtest-dev), which are built here with the cross compiler, once.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/recalculations.sh
source tools/recalculations.sh

arm64=build/arm64
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
sysroot=/usr/aarch64-linux-gnu

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install g++-aarch64-linux-gnu, libc6-dev-arm64-cross, qemu-user" >&2
        exit 1
    fi
done

echo "== GoogleTest for ARM64"
gtest_prefix=$PWD/$arm64/googletest-install
if [[ ! -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
    cmake -S /usr/src/googletest -B "$arm64/googletest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix"
    cmake --build "$arm64/googletest"
    cmake --install "$arm64/googletest"
fi

echo "== ARM64: build and test under qemu"
cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64 -j"$(nproc)"

echo "== the same recalculations as x86-64 hardware extended"
hardware_dump=${GEMWRIGHT_HARDWARE_DUMP:-$arm64/recalculations-x86-64.txt}
[[ -n ${GEMWRIGHT_HARDWARE_DUMP:-} ]] || write_hardware_recalculations "$hardware_dump"
qemu-aarch64 -L "$sysroot" "$arm64/project/tests/core/recalculation_dump" \
    >"$arm64/recalculations-arm64.txt"
compare_recalculations "$hardware_dump" "$arm64/recalculations-arm64.txt" \
    "ARM64 (against x86-64)"

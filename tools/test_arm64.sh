#!/usr/bin/env bash
# Cross-compiles the run-time library, the calculation core and their GoogleTest tests for ARM64
# Linux and runs them under qemu-aarch64. long double is a 128-bit quad there, so Extended is the
# software type and these tests pass only if it gives the x87's figures. Then compares a seeded
# series of whole recalculations run under qemu with the same series on x86-64 hardware extended.
#
# Needs g++-aarch64-linux-gnu, libc6-dev-arm64-cross, qemu-user and Debian's GoogleTest sources
# in /usr/src/googletest (libgtest-dev), which are built here with the cross compiler, once.
# Build directories: GEMWRIGHT_ARM64_BUILD (default build/arm64) and GEMWRIGHT_HARD_BUILD
# (default build/hard-extended).
set -euo pipefail
cd "$(dirname "$0")/.."

arm64=${GEMWRIGHT_ARM64_BUILD:-build/arm64}
hard=${GEMWRIGHT_HARD_BUILD:-build/hard-extended}
jobs=$(nproc)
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
    cmake -S /usr/src/googletest -B "$arm64/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest_prefix"
    cmake --build "$arm64/googletest" -j"$jobs"
    cmake --install "$arm64/googletest"
fi

echo "== ARM64: build and test under qemu ($arm64/project)"
cmake -S . -B "$arm64/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DGEMWRIGHT_BUILD_UI=OFF -DGEMWRIGHT_BUILD_BENCHMARKS=OFF -DGEMWRIGHT_WERROR=ON \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
cmake --build "$arm64/project" -j"$jobs"
ctest --test-dir "$arm64/project" --output-on-failure -j"$jobs"

echo "== x86-64 hardware extended: the same recalculations ($hard)"
cmake -S . -B "$hard" -DCMAKE_BUILD_TYPE=Release -DGEMWRIGHT_BUILD_UI=OFF \
    -DGEMWRIGHT_BUILD_BENCHMARKS=OFF -DGEMWRIGHT_WERROR=ON -DGEMWRIGHT_SOFT_EXTENDED=OFF
cmake --build "$hard" -j"$jobs" --target recalculation_dump

"$hard/tests/core/recalculation_dump" >"$arm64/recalculations-x86-64.txt"
qemu-aarch64 -L "$sysroot" "$arm64/project/tests/core/recalculation_dump" \
    >"$arm64/recalculations-arm64.txt"
source tools/recalculations.sh
compare_recalculations "$arm64/recalculations-x86-64.txt" "$arm64/recalculations-arm64.txt" \
    "ARM64 (against x86-64)"

#!/usr/bin/env bash
# Builds everything, window included, with AddressSanitizer, LeakSanitizer and UBSan (GCC) and
# runs the whole test suite; any error report ends the test it arises in.
# Usage: test_sanitize.sh   (DISPLAY and QT_QPA_PLATFORM=xcb from the caller put the window
# tests on that X server; without them they run offscreen)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build_dir=build/sanitize-all
# The machine has two cores; the test command may pass more when it has them.
jobs=${GEMWRIGHT_JOBS:-2}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DGEMWRIGHT_WERROR=ON \
    -DGEMWRIGHT_SANITIZE=ON -DGEMWRIGHT_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" -j"$jobs"

# Leaks are reported at exit; the suppressions cover only what system libraries keep for the
# life of the process (see the file), never our own code.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$repo/tools/lsan.supp:print_suppressions=0
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"

#!/usr/bin/env bash
# Builds everything, window included, with AddressSanitizer, LeakSanitizer and UBSan (GCC) and
# runs the whole test suite but the package's and the program file's, which the plain build
# covers; any error report ends the test it arises in. The sanitize presets set the options,
# and the suppressions cover only what system libraries keep for the life of the process.
# Usage: test_sanitize.sh   (DISPLAY and QT_QPA_PLATFORM=xcb from the caller put the window
# tests on that X server; without them they run offscreen)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j"$(nproc)"

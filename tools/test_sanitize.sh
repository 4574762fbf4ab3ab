#!/usr/bin/env bash
# Builds everything, window included, with AddressSanitizer, LeakSanitizer and UBSan (GCC) and
# runs the whole test suite but the package's and the program file's, which the plain build
# covers; any error report ends the test it arises in. The sanitize presets set the options,
# and the suppressions cover only what system libraries keep for the life of the process.
# LeakSanitizer's own tracer can crash while it stops a test's threads at the test's exit
# ("Tracer caught signal 11", after every case passed), a fault of the sanitizer on a loaded
# machine: when that is in the output, the failed tests run once more, and must pass then.
# Usage: test_sanitize.sh   (DISPLAY and QT_QPA_PLATFORM=xcb from the caller put the window
# tests on that X server; without them they run offscreen)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize
cmake --build --preset sanitize
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
ctest --preset sanitize -j"$(nproc)" 2>&1 | tee "$output" || status=$?
if ((status != 0)); then
    grep -q '^Tracer caught signal' "$output" || exit "$status"
    echo "LeakSanitizer's tracer crashed at a test's exit: the failed tests run once more"
    ctest --preset sanitize --rerun-failed
fi

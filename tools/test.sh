#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, checks the formatting and
# runs every test: once in a normal build and once under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_deps.sh

jobs=$(nproc)

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build and test"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DGEMWRIGHT_WERROR=ON
cmake --build build/test -j"$jobs"

# The window tests run on a real X server where one can be started, offscreen otherwise.
source tools/xvfb.sh
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
if start_xvfb; then
    echo "window tests on the X display $DISPLAY"
    export QT_QPA_PLATFORM=xcb
else
    echo "no X server could be started: window tests run offscreen"
fi
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== build and test under the sanitizers (calculation core and run-time)"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DGEMWRIGHT_WERROR=ON \
    -DGEMWRIGHT_SANITIZE=ON -DGEMWRIGHT_BUILD_UI=OFF -DGEMWRIGHT_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

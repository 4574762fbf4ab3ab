#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, checks the formatting and
# runs every test: in a normal build (window tests on a private Xvfb display), under the
# sanitizers, with the software extended type, on ARM64 under emulation, and the fuzzers.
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

echo "== the whole suite under AddressSanitizer and UBSan, window tests included"
GEMWRIGHT_JOBS="$jobs" bash tools/test_sanitize.sh

echo "== the software extended type: the core suite, and the same figures as the hardware path"
bash tools/test_soft_extended.sh

echo "== ARM64 under emulation, where only the software extended type can pass"
bash tools/test_arm64.sh

echo "== fuzzing"
bash tools/fuzz.sh

# Every stage above stops the script on its first failure, so reaching this line means all passed.
echo "stages: 6 passed, 0 failed"

#!/usr/bin/env bash
# A long soak of the window with a new seed from the clock, beside the suite's short one with its
# fixed seed. Prints the seed first; a failure names it for the replay.
# Usage: soak.sh [build folder]   (default the test preset's build/test, configured as needed;
# another folder must be configured with BUILD_TESTING on)
# Environment: GEMWRIGHT_SOAK_ACTIONS (default 200000), GEMWRIGHT_SOAK_SEED to replay a seed,
# GEMWRIGHT_SOAK_TYPEAHEAD=1 for typed-ahead bursts.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/test}

if [[ $# -eq 0 && ! -f $build_dir/CMakeCache.txt ]]; then
    cmake --preset test
fi
cmake --build "$build_dir" --target soak_test

# Nanoseconds since 1970: a new seed on every run, and it fits the test's 64-bit seed.
GEMWRIGHT_SOAK_SEED=${GEMWRIGHT_SOAK_SEED:-$(date +%s%N)}
GEMWRIGHT_SOAK_ACTIONS=${GEMWRIGHT_SOAK_ACTIONS:-200000}
export GEMWRIGHT_SOAK_SEED GEMWRIGHT_SOAK_ACTIONS
echo "soak seed $GEMWRIGHT_SOAK_SEED, $GEMWRIGHT_SOAK_ACTIONS actions"

# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
if start_xvfb; then
    export QT_QPA_PLATFORM=xcb
else
    export QT_QPA_PLATFORM=offscreen
fi
"$build_dir/tests/ui/soak_test"

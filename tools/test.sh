#!/usr/bin/env bash
# The test command. Installs what is missing, checks the formatting and the scripts, builds with
# warnings as errors and runs every test: the whole suite (window tests on a private Xvfb
# display), the whole suite under the sanitizers, the software extended type, the other
# processors under emulation, and the fuzzers. After the first build two lanes run side by side,
# so both cores stay busy while one lane waits on serial window tests or single-threaded fuzzers.
# Each stage's output goes to build/logs/<stage>.log; a failed stage's log is printed whole.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh

logs=build/logs
rm -rf "$logs"
mkdir -p "$logs"
results=$logs/results
: >"$results"
hardware_dump=$PWD/build/test/recalculations-hardware.txt

# stage NAME COMMAND...: runs one stage with its output in $logs/NAME.log and records whether it
# passed and how long it took; never stops the lane, so the other stages still run.
stage() {
    local name=$1
    shift
    local begin=$SECONDS
    printf '[%3ds] %s: started\n' "$SECONDS" "$name"
    if "$@" >"$logs/$name.log" 2>&1; then
        echo "passed $name $((SECONDS - begin))" >>"$results"
        printf '[%3ds] %s: passed in %ds\n' "$SECONDS" "$name" $((SECONDS - begin))
    else
        echo "failed $name $((SECONDS - begin))" >>"$results"
        printf '[%3ds] %s: FAILED in %ds\n' "$SECONDS" "$name" $((SECONDS - begin))
        return 1
    fi
}

check_formatting() {
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
}

check_scripts() {
    git ls-files 'tools/*.sh' 'tests/*.sh' '.ci/*' | xargs shellcheck -x
}

# The program alone must configure with neither GoogleTest nor Google Benchmark: a REQUIRED
# search for either fails when it is disabled.
check_release_needs_no_test_packages() {
    cmake --preset release -B build/release-check -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
}

build_checked() {
    cmake --preset test
    cmake --build --preset test
    build/test/tests/core/recalculation_dump >"$hardware_dump"
}

lane_window() {
    stage suite ctest --preset test -j"$(nproc)" || true
    stage sanitizers bash tools/test_sanitize.sh || true
}

lane_portability() {
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage soft-extended bash tools/test_soft_extended.sh ||
        true
    stage fuzzers bash tools/fuzz.sh || true
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage arm64 bash tools/test_arm64.sh || true
}

report() {
    local passed failed
    passed=$(grep -c '^passed' "$results" || true)
    failed=$(grep -c '^failed' "$results" || true)
    while read -r result name _; do
        if [[ $result == failed ]]; then
            echo "===== log of the failed stage $name"
            cat "$logs/$name.log"
        fi
    done <"$results"
    echo "===== summaries"
    for log in "$logs"/suite.log "$logs"/sanitizers.log "$logs"/soft-extended.log; do
        [[ -f $log ]] && grep -E 'tests passed|tests failed|recalculations agree' "$log" |
            sed "s|^|$(basename "$log" .log): |"
    done
    grep -hE '^(fuzzing passed|recalculations agree)' "$logs"/fuzzers.log "$logs"/arm64.log \
        2>/dev/null || true
    echo "test command took $((SECONDS / 60)) min $((SECONDS % 60)) s"
    echo "stages: $passed passed, $failed failed"
    ((failed == 0))
}

stage formatting check_formatting || true
stage scripts check_scripts || true
stage release-configure check_release_needs_no_test_packages || true
if stage build build_checked; then
    # The window tests run on a real X server where one can be started, offscreen otherwise.
    if start_xvfb; then
        echo "window tests on the X display $DISPLAY"
        export QT_QPA_PLATFORM=xcb
    else
        echo "no X server could be started: window tests run offscreen"
    fi
    xdg_runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$xdg_runtime
    trap 'stop_xvfb; rm -rf "$xdg_runtime"' EXIT
    lane_window &
    window_lane=$!
    lane_portability &
    portability_lane=$!
    wait "$window_lane" "$portability_lane" || true
fi
report

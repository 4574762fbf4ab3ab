#!/usr/bin/env bash
# The test command. Installs what is missing, checks the formatting and the scripts, builds with
# warnings as errors and runs every test: the whole suite (window tests on a private Xvfb
# display), the whole suite under the sanitizers, the software extended type, the other
# processors and Windows under emulation, and the fuzzers. Three lanes run side by side, so both cores stay
# busy while a lane waits on serial window tests, emulators or single-threaded fuzzers; each lane
# with window tests has an X server of its own. Each stage's output goes to
# build/logs/<stage>.log; a failed stage's log is printed whole.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
install_packages "${gemwright_test_packages[@]}"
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
    build/test/tests/core/recalculation_dump >"$hardware_dump.part"
    mv "$hardware_dump.part" "$hardware_dump"
}

# Window tests run on a real X server where one can be started, offscreen otherwise.
use_own_display() {
    if start_xvfb; then
        echo "window tests on the X display $DISPLAY"
        export QT_QPA_PLATFORM=xcb
    else
        echo "no X server could be started: window tests run offscreen"
    fi
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'stop_xvfb; rm -rf "$XDG_RUNTIME_DIR"' EXIT
}

# The lanes that compare figures need the hardware series, which the checked build writes.
wait_for_hardware_dump() {
    while [[ ! -f $hardware_dump ]]; do
        if grep -q '^failed build' "$results"; then
            echo "the checked build failed, so there is no hardware series to compare with"
            return 1
        fi
        sleep 2
    done
}

lane_checked() {
    use_own_display
    stage build build_checked || return 0
    stage suite ctest --preset test -j"$(nproc)" || true
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage soft-extended bash tools/test_soft_extended.sh ||
        true
}

lane_sanitized() {
    use_own_display
    stage sanitizers bash tools/test_sanitize.sh || true
}

lane_emulated() {
    stage fuzzers bash tools/fuzz.sh || true
    stage hardware-dump wait_for_hardware_dump || return 0
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage targets bash tools/test_targets.sh || true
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
    grep -hE '^fuzzing passed' "$logs"/fuzzers.log 2>/dev/null || true
    grep -hE '^[a-z0-9-]+: (passed|FAILED)|^targets:' "$logs"/targets.log 2>/dev/null || true
    echo "test command took $((SECONDS / 60)) min $((SECONDS % 60)) s"
    echo "stages: $passed passed, $failed failed"
    ((failed == 0))
}

stage formatting check_formatting || true
stage scripts check_scripts || true
stage release-configure check_release_needs_no_test_packages || true
rm -f "$hardware_dump"
lane_checked &
checked_lane=$!
lane_sanitized &
sanitized_lane=$!
lane_emulated &
emulated_lane=$!
wait "$checked_lane" "$sanitized_lane" "$emulated_lane" || true
report

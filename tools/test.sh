#!/usr/bin/env bash
# The test command. Installs what is missing, checks the formatting and the scripts, builds with
# warnings as errors and runs every test: the whole suite (window tests on a private Xvfb
# display), the whole suite under the sanitizers, the software extended type, the other
# processors and Windows under emulation, the fuzzers, the page of the browser's own elements over
# the window's rules in three engines, the Windows program (Qt for Windows
# built once per machine, the window suites and the installer under Wine), and the downloads
# built twice from two clones, which must come out the same bits.
# Five lanes run side by side, so both cores stay busy while a lane waits on serial window tests,
# emulators or single-threaded fuzzers; each lane with window tests under X has an X server of
# its own.
#
# Each stage's output goes to build/logs/<stage>.log, and a failed stage's log is printed whole.
# A stage's steps run in a shell of their own with errexit in force, so a stage passes only when
# every step in it succeeded. A lane that ends early without a failed stage to show for it counts
# as a failed stage of its own. Ctrl-C or TERM ends every lane with everything it started: X
# servers, emulators, Wine.
#
# With CI=true, what a developer's machine may lack is a failure instead of a note: an X server
# that cannot start, a test left out when CMake configures, a target without a suite.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

# Debian's Emscripten runs on the python3 it was packaged with; a python3 found first in PATH
# (pyenv's shims, say) would cost each of the thousands of emcc calls a slow start.
export EMSDK_PYTHON=/usr/bin/python3

logs=build/logs
results=$logs/results
hardware_dump=$PWD/build/test/recalculations-hardware.txt
# The Wine prefixes the stages use; an interrupted run ends their servers.
wine_prefixes=("$PWD/build/targets/wine" "$PWD/build/windows-wine" "$PWD/build/windows-test/wine-install")
# Every stage, in the order the summary lists them.
all_stages=(formatting scripts release-configure build suite soft-extended sanitizers fuzzers
    page hardware-dump targets qt-windows windows qt-ready reproducible)

ci_strict() { [[ ${CI:-} == true ]]; }

# What a first run tells of its Qt build, measured on this project's machines from fresh clones
# with an empty cache, on two of their cores and on eleven, when a first run still built Qt for
# WebAssembly beside Qt for Windows (so they err long): the Qt builds, the whole first run, and a
# later run with Qt cached (docs/testing.md, Times).
first_run_qt_minutes=(22 4)
first_run_minutes=(34 7)
cached_run_minutes=(19 4)
# The disk a run fills at its fullest, in GB, measured the same way: the checkout's build folders
# with Qt cached, and what a first run adds for building Qt into the cache.
cached_run_disk_gb=7
first_run_extra_disk_gb=2
# The niceness of the lanes that need no Qt while a Qt build is due, and theirs again once it is
# done.
lower_priority=10
normal_priority=0

# ---- The steps of the stages. Each runs in a shell of its own (see stage).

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

# The lanes that compare figures need the hardware series, which the checked build writes.
wait_for_hardware_dump() {
    while [[ ! -f $hardware_dump ]]; do
        if grep -q '^ended checked' "$results"; then
            echo "the checked lane ended without a build, so there is no hardware series to compare with"
            return 1
        fi
        sleep 2
    done
}

# Qt for Windows must have been built before the downloads can be: waits for its stage.
wait_for_qt_builds() {
    while ! grep -q "^passed qt-windows " "$results"; do
        if grep -q "^failed qt-windows " "$results"; then
            echo "qt-windows failed, so the downloads cannot be built"
            return 1
        fi
        sleep 5
    done
}

if [[ ${1:-} == --step ]]; then
    shift
    # The processor time the step and everything it waited for used, for the summary.
    if [[ -n ${GEMWRIGHT_STAGE_TIMES:-} ]]; then
        trap 'times >"$GEMWRIGHT_STAGE_TIMES"' EXIT
    fi
    "$@"
    exit
fi

# ---- The stages and lanes.

# record passed|failed NAME SECONDS
record() {
    echo "$1 $2 $3 ${lane:-main}" >>"$results"
}

# The processor seconds (user and system) a stage's step used, read from what `times` wrote at
# its end: the second line is its children's. "?" where the step left no record.
stage_cpu_seconds() {
    local file=$logs/$1.times
    [[ -f $file ]] || { echo "?"; return; }
    sed -n 2p "$file" | awk '{
        total = 0
        for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
        printf "%d\n", total + 0.5 }'
}

# stage NAME STEP [ARGUMENT...]: runs one stage, its output in $logs/NAME.log, and records
# whether it passed and how long it took. The step runs as `test.sh --step STEP...` in a new
# shell: a function called here, inside a condition, would run with errexit off.
stage() {
    local name=$1
    shift
    local begin=$SECONDS status=0
    printf '[%3ds] %s: started\n' "$SECONDS" "$name"
    GEMWRIGHT_STAGE_TIMES=$logs/$name.times bash "$self" --step "$@" >"$logs/$name.log" 2>&1 ||
        status=$?
    if ((status == 0)); then
        record passed "$name" $((SECONDS - begin))
        printf '[%3ds] %s: passed in %ds\n' "$SECONDS" "$name" $((SECONDS - begin))
    else
        record failed "$name" $((SECONDS - begin))
        printf '[%3ds] %s: FAILED in %ds (status %d)\n' "$SECONDS" "$name" $((SECONDS - begin)) \
            "$status"
        return 1
    fi
}

# Window tests run on a private X server. Where none can start they run offscreen, which is a
# note on a developer's machine and a failure under CI.
use_own_display() {
    # shellcheck source=tools/xvfb.sh
    source tools/xvfb.sh
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    local started=true
    start_xvfb || started=false
    # In place of the exit trap start_xvfb sets: the server, the folder and the lane's end.
    trap 'stop_xvfb; rm -rf "$XDG_RUNTIME_DIR"; lane_ended' EXIT
    if $started; then
        echo "[$(printf '%3d' "$SECONDS")s] lane $lane: window tests on the X display $DISPLAY"
        export QT_QPA_PLATFORM=xcb
        return 0
    fi
    if ci_strict; then
        echo "lane $lane: no X server could be started, and CI=true needs one" | tee "$logs/display-$lane.log"
        record failed "display-$lane" 0
        return 1
    fi
    echo "lane $lane: no X server could be started: its window tests run offscreen"
}

# Marks the lane's end, however it ended, for a lane that waits on it.
lane_ended() {
    echo "ended $lane" >>"$results"
}

# Each lane returns non-zero when any of its stages failed. A lane killed by a signal ends its
# X server on the way out.
lane_checked() {
    lane=checked
    trap 'exit 143' TERM INT
    trap lane_ended EXIT
    use_own_display || return 1
    stage build build_checked || return 1
    local status=0
    stage suite ctest --preset test -j"$(nproc)" || status=1
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage soft-extended bash tools/test_soft_extended.sh ||
        status=1
    return $status
}

lane_sanitized() {
    lane=sanitized
    trap 'exit 143' TERM INT
    trap lane_ended EXIT
    use_own_display || return 1
    stage sanitizers bash tools/test_sanitize.sh
}

lane_emulated() {
    lane=emulated
    trap 'exit 143' TERM INT
    trap lane_ended EXIT
    local status=0
    stage fuzzers bash tools/fuzz.sh || status=1
    # The page of the browser's own elements over the window's rules needs no Qt: it fills the
    # time until the checked lane's build has written the hardware series.
    stage page bash tools/test_page.sh || status=1
    stage hardware-dump wait_for_hardware_dump || return 1
    GEMWRIGHT_HARDWARE_DUMP=$hardware_dump stage targets bash tools/test_targets.sh || status=1
    return $status
}

# Qt for Windows is built once per machine (its first build is the longest stage of a new
# machine's first run); then the Windows program, its window suites under Wine and its downloads.
lane_windows() {
    lane=windows
    trap 'exit 143' TERM INT
    trap lane_ended EXIT
    use_own_display || return 1
    stage qt-windows bash tools/build_qt.sh windows || return 1
    restore_priority
    stage windows bash tools/test_windows.sh
}

# Once Qt is built, every process of the run goes back to the normal niceness: beside other work
# on the machine, lanes left at niceness 10 would wait for it to the end of the run. Only root
# may lower a niceness; others keep 10.
restore_priority() {
    ((${#qt_to_build[@]} > 0)) || return 0
    # shellcheck disable=SC2046 # one pid a word
    renice -n "$normal_priority" -p $$ $(descendants $$) >/dev/null 2>&1 || [[ $(id -u) -eq 0 ]] ||
        echo "the run stays at niceness $lower_priority: only root may lower it again"
}

# The downloads, built twice from two clones in different folders against the cached Qt: every
# file the same bits.
lane_release() {
    lane=release
    trap 'exit 143' TERM INT
    trap lane_ended EXIT
    stage qt-ready wait_for_qt_builds || return 1
    stage reproducible bash tools/check_reproducible.sh
}

# Every process this command started, children before their parents' siblings are listed.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        echo "$child"
        descendants "$child"
    done
}

# Ends every process the command started, then the Wine servers, which leave their parent.
end_everything() {
    local round pids prefix
    for round in 1 2 3 4 5; do
        pids=$(descendants $$)
        [[ -n $pids ]] || break
        # shellcheck disable=SC2086 # one pid a word
        kill -TERM $pids 2>/dev/null || true
        ((round == 5)) || sleep 1
    done
    pids=$(descendants $$)
    # shellcheck disable=SC2086
    [[ -z $pids ]] || kill -KILL $pids 2>/dev/null || true
    for prefix in "${wine_prefixes[@]}"; do
        if [[ -d $prefix ]] && command -v wineserver >/dev/null; then
            WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        fi
    done
}

interrupted() {
    trap - INT TERM
    echo "interrupted: ending every lane and what it started"
    end_everything
    echo "stopped after $((SECONDS / 60)) min $((SECONDS % 60)) s; the logs are in $logs"
    exit 130
}

# Says, before anything is built, when the disk has less room than the run needs: a full disk
# fails many stages at once with "No space left on device" in the middle of their logs.
check_free_disk() {
    local needed=$cached_run_disk_gb available
    ((${#qt_to_build[@]} == 0)) || needed=$((needed + first_run_extra_disk_gb))
    available=$(df -BG --output=avail . | tail -n 1 | tr -dc '0-9')
    if ((available < needed)); then
        echo "WARNING: the disk of $PWD has $available GB free, and this run needs about" \
            "$needed GB: free some room first, or stages will fail for want of it"
    fi
}

# The stages whose logs say the disk ran full, which explains them better than their own errors.
report_full_disk() {
    local full
    full=$(grep -lE 'No space left on device|ENOSPC' "$logs"/*.log 2>/dev/null |
        xargs -r -n 1 basename | sed 's/\.log$//' | paste -sd ' ' - || true)
    [[ -z $full ]] || echo "the disk ran full during the run; these stages say so: $full"
}

# What the tests' guard (tests/guarded.sh) said: the tests it ended as hung, each named, and the
# tests CTest reports as skipped (a case of theirs was), with the cases the targets skipped.
report_guarded() {
    local hung line skipped targets_skipped targets_unlisted
    hung=$(grep -h '^hang guard: .* ended after' "$logs"/*.log 2>/dev/null | sort -u || true)
    if [[ -n $hung ]]; then
        echo "ended by the hang guard (every thread's stack is in the stage's log):"
        while IFS= read -r line; do echo "  ${line#hang guard: }"; done <<<"$hung"
    fi
    # grep finds nothing in a run without skips: a count of 0, not a failed report.
    skipped=$({ grep -hE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$logs"/*.log 2>/dev/null || true; } |
        sort -u | wc -l)
    targets_skipped=$({ grep -hoE '[0-9]+ cases skipped' "$logs"/targets.log 2>/dev/null ||
        true; } | awk '{ total += $1 } END { print total + 0 }')
    targets_unlisted=$({ grep -hoE '[0-9]+ of them not listed' "$logs"/targets.log 2>/dev/null ||
        true; } | awk '{ total += $1 } END { print total + 0 }')
    echo "skipped: $skipped tests in CTest (each skipped a case), $targets_skipped cases on the" \
        "other targets ($targets_unlisted not listed in tests/skips.txt)"
}

report() {
    local passed failed result name seconds stage_lane
    passed=$(grep -c '^passed' "$results" || true)
    failed=$(grep -c '^failed' "$results" || true)
    while read -r result name seconds stage_lane; do
        if [[ $result == failed && -f $logs/$name.log ]]; then
            echo "===== log of the failed stage $name (lane $stage_lane, ${seconds} s)"
            cat "$logs/$name.log"
        fi
    done <"$results"
    echo "===== summaries"
    for log in "$logs"/suite.log "$logs"/sanitizers.log "$logs"/soft-extended.log; do
        [[ -f $log ]] || continue
        { grep -E 'tests passed|tests failed|recalculations agree' "$log" || true; } |
            sed "s|^|$(basename "$log" .log): |"
    done
    grep -hE '^fuzzing passed' "$logs"/fuzzers.log 2>/dev/null || true
    grep -hE '^[a-z0-9-]+: (passed|FAILED)|^targets:' "$logs"/targets.log 2>/dev/null || true
    grep -hE '^rules page check:|^Lighthouse |^the page.s download' "$logs"/page.log 2>/dev/null |
        sed 's|^|page: |' || true
    grep -hE '^reproducible:' "$logs"/reproducible.log 2>/dev/null || true
    report_guarded
    echo "===== stages"
    for name in "${all_stages[@]}"; do
        if read -r result _ seconds stage_lane < <(grep " $name " "$results"); then
            printf '%-18s %-7s %4ss  processor %5ss  (lane %s)\n' "$name" "$result" "$seconds" \
                "$(stage_cpu_seconds "$name")" "$stage_lane"
        else
            printf '%-18s not run\n' "$name"
        fi
    done
    { grep -E '^failed (display|lane)-' "$results" || true; } | while read -r _ name _; do
        printf '%-18s failed\n' "$name"
    done
    report_full_disk
    echo "test command took $((SECONDS / 60)) min $((SECONDS % 60)) s"
    echo "stages: $passed passed, $failed failed"
    ((failed == 0))
}

# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
install_packages "${gemwright_test_packages[@]}"

rm -rf "$logs"
mkdir -p "$logs"
: >"$results"
rm -f "$hardware_dump"
trap interrupted INT TERM
# The run's temporary files go into a folder of its own, removed when it ends: a browser ended by
# its driver and Wine's server leave theirs behind, a few dozen folders a run.
run_tmp=$(mktemp -d)
export TMPDIR=$run_tmp
trap 'rm -rf "$run_tmp"' EXIT
ci_strict && echo "CI=true: a missing X server, a test left out or a target without a suite fails"

# A machine's first run builds Qt for Windows, the longest stage by far, so the lane that builds
# it starts first, and while the build is due everything else runs at a lower priority: the build
# is never starved, and the other lanes fill the gaps.
qt_to_build=()
bash tools/build_qt.sh windows --is-built || qt_to_build+=(windows)
check_free_disk
declare -A lane_pid=()
lane_windows &
lane_pid[windows]=$!
if ((${#qt_to_build[@]} > 0)); then
    echo "This machine has no cached Qt for Windows. This first run builds it: Qt for Windows" \
        "takes about ${first_run_qt_minutes[0]} minutes on two cores and" \
        "${first_run_qt_minutes[1]} on eleven, and the whole run about ${first_run_minutes[0]} and" \
        "${first_run_minutes[1]} minutes; later runs find Qt in the cache and take about" \
        "${cached_run_minutes[0]} and ${cached_run_minutes[1]} minutes (this machine: $(nproc) cores)."
    renice -n "$lower_priority" -p $$ >/dev/null
fi

stage formatting check_formatting || true
stage scripts check_scripts || true
stage release-configure check_release_needs_no_test_packages || true

lane_checked &
lane_pid[checked]=$!
lane_sanitized &
lane_pid[sanitized]=$!
lane_emulated &
lane_pid[emulated]=$!
lane_release &
lane_pid[release]=$!
for lane in checked sanitized emulated windows release; do
    status=0
    wait "${lane_pid[$lane]}" || status=$?
    # A lane that failed shows a failed stage, unless it died before it could record one.
    if ((status != 0)) && ! grep -q "^failed .* $lane\$" "$results"; then
        echo "lane $lane ended with status $status before its stages were done"
        record failed "lane-$lane" 0
    fi
done
lane=main
report

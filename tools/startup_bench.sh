#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first mapping of the window, and the memory half a
# second later, for Gemwright and for a bare Qt window with the same 71 controls, run interleaved
# on one private Xvfb display. Prints every run, the medians and the ratios against the goal.
#
# Usage: tools/startup_bench.sh [PROGRAM]   (default build/release/app/gemwright)
# GEMWRIGHT_BENCH_RUNS sets the runs of each program (default 15, at least 7 for the goal check).
# GEMWRIGHT_BENCH_REALTIME=1 runs every start under the real-time scheduler (chrt -f, needs root
# or CAP_SYS_NICE), so that other work on a busy machine does not stretch the times.
# GEMWRIGHT_BENCH_INSTRUCTIONS=1 also counts each program's instructions from exec to the first
# frame of its settled window, once under valgrind's callgrind: the same count from run to run
# whatever else the machine does, where the times of a virtual machine move by several percent.
#
# The mapping is seen by tools/map_watch.cpp, a small XCB client that watches the root window
# for MapNotify before it forks the program: the time runs from just before the fork to the
# moment the server reports the window mapped, with no polling interval in it. The memory is
# VmRSS and VmHWM from /proc/<pid>/status, read 500 ms after the mapping. The processor time
# (user and system, all threads, from exec to the end) comes from wait4; it shows the work done
# even when other programs slow the wall clock down. The yardstick,
# tools/bare_window.cpp, is built here with g++ and pkg-config into a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/release/app/gemwright}
runs=${GEMWRIGHT_BENCH_RUNS:-15}
settle_ms=500
min_runs_for_goal=7
# Low among real-time priorities: above every normal process, below the kernel's own threads.
realtime_priority=10
# The goal: our window maps within 1.15 times the bare window's time, within 5 MiB of its memory.
time_goal=1.15
memory_goal_mib=5

if [[ ! -x $program ]]; then
    echo "no program at $program; build it first:" >&2
    echo "  cmake --preset release" >&2
    echo "  cmake --build --preset release" >&2
    exit 1
fi
program=$(realpath "$program")

workdir=$(mktemp -d)
cleanup() {
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$workdir" "${xvfb_dir:-}"
}
trap cleanup EXIT

echo "building the map watcher and the bare window in $workdir"
warnings=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
read -ra xcb_flags <<<"$(pkg-config --cflags --libs xcb)"
# Qt's headers count as system headers, so their own warnings stay out of ours.
read -ra qt_cflags <<<"$(pkg-config --cflags Qt6Widgets | sed 's/-I/-isystem /g')"
read -ra qt_libs <<<"$(pkg-config --libs Qt6Widgets)"
g++ -std=c++20 -O2 "${warnings[@]}" tools/map_watch.cpp "${xcb_flags[@]}" -o "$workdir/map_watch"
g++ -std=c++20 -O2 -fPIC "${warnings[@]}" -DQT_NO_CAST_FROM_ASCII tools/bare_window.cpp \
    "${qt_cflags[@]}" "${qt_libs[@]}" -o "$workdir/bare_window"

# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
# start_xvfb set its own EXIT trap; ours stops the server too and removes the folders.
trap cleanup EXIT
mkdir -m 700 "$workdir/runtime"
export XDG_RUNTIME_DIR=$workdir/runtime QT_QPA_PLATFORM=xcb

scheduler=()
if [[ ${GEMWRIGHT_BENCH_REALTIME:-0} == 1 ]]; then
    scheduler=(chrt -f "$realtime_priority")
fi

# One run of a program: appends "map_ms rss_kb hwm_kb cpu_ms" to its results file.
measure() {
    local name=$1 binary=$2 line
    line=$("${scheduler[@]}" "$workdir/map_watch" "$settle_ms" "$binary")
    # map_ms=12.3 rss_kb=456 hwm_kb=789 cpu_ms=40.1 -> 12.3 456 789 40.1
    # shellcheck disable=SC2001 # one pattern for every field name
    echo "$line" | sed 's/[a-z_]*=//g' >>"$workdir/$name"
    printf '  %-6s %s\n' "$name" "$line"
}

# The first start of each fills the disk and font caches; it is not counted.
"$workdir/map_watch" "$settle_ms" "$program" >/dev/null
"$workdir/map_watch" "$settle_ms" "$workdir/bare_window" >/dev/null

echo "$runs runs of each, interleaved, on display $DISPLAY${scheduler:+, real-time scheduling}"
for ((run = 1; run <= runs; run++)); do
    # The order alternates so neither program always follows the other.
    if ((run % 2)); then
        measure ours "$program"
        measure bare "$workdir/bare_window"
    else
        measure bare "$workdir/bare_window"
        measure ours "$program"
    fi
done

# quantile FILE COLUMN Q: the Q-quantile of a column, interpolated between neighbours (0.5 is
# the median).
quantile() {
    cut -d' ' -f"$2" "$1" | sort -g | awk -v q="$3" '{ v[NR] = $1 } END {
        position = 1 + (NR - 1) * q; low = int(position); high = (low < NR) ? low + 1 : low
        printf "%.3f\n", v[low] + (position - low) * (v[high] - v[low]) }'
}
median() { quantile "$1" "$2" 0.5; }

ours_ms=$(median "$workdir/ours" 1)
bare_ms=$(median "$workdir/bare" 1)
ours_rss=$(median "$workdir/ours" 2)
bare_rss=$(median "$workdir/bare" 2)
ours_hwm=$(median "$workdir/ours" 3)
bare_hwm=$(median "$workdir/bare" 3)
ours_cpu=$(median "$workdir/ours" 4)
bare_cpu=$(median "$workdir/bare" 4)
# The spread of the time to map, so a median taken on a busy machine can be judged.
ours_q1=$(quantile "$workdir/ours" 1 0.25)
ours_q3=$(quantile "$workdir/ours" 1 0.75)
bare_q1=$(quantile "$workdir/bare" 1 0.25)
bare_q3=$(quantile "$workdir/bare" 1 0.75)

awk -v om="$ours_ms" -v bm="$bare_ms" -v orss="$ours_rss" -v brss="$bare_rss" \
    -v ohwm="$ours_hwm" -v bhwm="$bare_hwm" -v ocpu="$ours_cpu" -v bcpu="$bare_cpu" \
    -v oq1="$ours_q1" -v oq3="$ours_q3" -v bq1="$bare_q1" -v bq3="$bare_q3" -v tgoal="$time_goal" -v mgoal="$memory_goal_mib" \
    -v runs="$runs" -v minruns="$min_runs_for_goal" 'BEGIN {
    kib_per_mib = 1024
    printf "\nmedians of %d runs     time to map (quartiles)      VmRSS       VmHWM        processor time\n", runs
    printf "  gemwright            %8.1f ms (%6.1f to %6.1f)  %7.1f MiB  %7.1f MiB  %8.1f ms\n", om, oq1, oq3, orss / kib_per_mib, ohwm / kib_per_mib, ocpu
    printf "  bare Qt window       %8.1f ms (%6.1f to %6.1f)  %7.1f MiB  %7.1f MiB  %8.1f ms\n", bm, bq1, bq3, brss / kib_per_mib, bhwm / kib_per_mib, bcpu
    ratio = om / bm
    drss = (orss - brss) / kib_per_mib
    dhwm = (ohwm - bhwm) / kib_per_mib
    printf "  time ratio %.3f (goal at most %.2f); memory difference VmRSS %+.1f MiB, VmHWM %+.1f MiB (goal at most %d MiB)\n", ratio, tgoal, drss, dhwm, mgoal
    printf "  processor time ratio %.3f (less sensitive to other load than the time to map)\n", ocpu / bcpu
    if (runs < minruns) { print "  too few runs to judge the goal"; exit }
    printf "  time goal: %s; memory goal: %s\n", (ratio <= tgoal ? "met" : "missed"), \
        (drss <= mgoal && dhwm <= mgoal ? "met" : "missed")
}'

# Instructions from exec to the first frame of the settled window, under callgrind: the count
# stops where each program's own work ends, at the first return from Qt's flush of a painted
# window to the screen (callgrind dumps the count there), so no timer's turns of an idle window
# and no time limit enter it, however slow or busy the machine is. Both programs fill their
# windows before they show them, so the first frame is the settled one.
if [[ ${GEMWRIGHT_BENCH_INSTRUCTIONS:-0} == 1 ]]; then
    command -v valgrind >/dev/null || { echo "valgrind is missing (Debian: valgrind)" >&2; exit 1; }
    first_frame_function='QWidgetRepaintManager::flush*'
    instructions() {
        local out=$workdir/$1.callgrind pid
        valgrind --tool=callgrind --callgrind-out-file="$out" \
            --dump-after="$first_frame_function" "$2" >/dev/null 2>&1 &
        pid=$!
        # The first dump is complete once its totals line is written.
        until [[ -f $out.1 ]] && grep -q '^totals:' "$out.1"; do
            if ! kill -0 "$pid" 2>/dev/null; then
                echo "$2 ended before its first frame" >&2
                return 1
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        awk '/^totals:/ { print $2 }' "$out.1"
    }
    ours_instructions=$(instructions ours "$program")
    bare_instructions=$(instructions bare "$workdir/bare_window")
    awk -v o="$ours_instructions" -v b="$bare_instructions" 'BEGIN {
        printf "\ninstructions to the first frame of the settled window (callgrind)\n"
        printf "  gemwright            %8.2f million\n  bare Qt window       %8.2f million\n", o / 1e6, b / 1e6
        printf "  instruction ratio %.3f\n", o / b
    }'
fi

#!/usr/bin/env bash
# Ends the program's window, or runs a window test, again and again on a private Weston
# compositor beside busy loops, and counts the runs whose process did not end: the proof that
# the program and its tests always end on Wayland (docs/testing.md, "The program always ends").
#
# Usage: endings.sh [--runs N] [--load N] [--ledger] program PROGRAM
#        endings.sh [--runs N] [--load N] [--ledger] test TEST_BINARY
#   program  starts PROGRAM (the gemwright file) and closes its window with a click on the close
#            button of the title bar Qt draws there, as a user closes it;
#   test     runs TEST_BINARY (a Qt Test window suite) to its end.
#   --runs N  how many runs (100);
#   --load N  busy loops beside the runs for the whole loop (twice the cores; 0 for none);
#   --ledger  each run with tools/wayland_reads.c preloaded, whose lines a hung run prints.
# A run is counted as hung when its process is still there a minute after it had nothing left to
# do (the test printed its totals, or the window was closed): every thread's stack is printed
# (gdb), and the process killed. This is a measurement, not a test: no check of the test command
# runs it. Weston runs nested in a private Xvfb, whose pointer is its seat, as in the window tests.
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$tools")

runs=100
load=$((2 * $(nproc)))
ledger=false
while [[ ${1:-} == --* ]]; do
    case $1 in
    --runs) runs=$2 && shift 2 ;;
    --load) load=$2 && shift 2 ;;
    --ledger) ledger=true && shift ;;
    *) echo "unknown option $1" >&2 && exit 2 ;;
    esac
done
mode=${1:-}
subject=${2:-}
if [[ ($mode != program && $mode != test) || ! -x $subject ]]; then
    echo "usage: endings.sh [--runs N] [--load N] [--ledger] program|test FILE" >&2
    exit 2
fi
subject=$(realpath "$subject")

# What a finished run may take to end before it counts as hung, and how often it is looked at.
grace_seconds=60
look_seconds=0.1
# The pointer's way onto the close button: from a few pixels beside it, a pause at each step.
approach_pixels=5
hand_seconds=0.2
# Weston's output is 1024 x 768 at the top left of Xvfb's 1280 x 1024 screen; a place beside it.
outside_x=1200
outside_y=900
# The window's client area and the close button of Qt's title bar on Weston (its bradient
# decoration: a 30-pixel band above the client area, an 18-pixel button 8 pixels from the
# frame's right edge, the frame 3 pixels wider on each side).
window_width=667
close_button_x=$((window_width + 3 - 8 - 18 / 2))
close_button_y=-15
# A part of the window's picture (its place in the client area), which neither a caret nor the
# pointer changes: the window is found on Weston's output by it.
picture_part_x=455
picture_part_y=335
picture_part_size=200x130

work=$(mktemp -d)
load_pids=()
subject_pid=""
cleanup() {
    if [[ -n $subject_pid ]]; then
        kill -KILL "$subject_pid" 2>/dev/null || true
        wait "$subject_pid" 2>/dev/null || true
    fi
    if ((${#load_pids[@]} > 0)); then
        kill "${load_pids[@]}" 2>/dev/null || true
        wait "${load_pids[@]}" 2>/dev/null || true
    fi
    stop_weston
    stop_xvfb
    rm -rf "$work"
}
# shellcheck source=tools/xvfb.sh
source "$tools/xvfb.sh"
# shellcheck source=tools/weston.sh
source "$tools/weston.sh"
trap cleanup EXIT

preload=()
if $ledger; then
    gcc -shared -fPIC -O1 -o "$work/wayland_reads.so" "$tools/wayland_reads.c" -ldl
    preload=(env "LD_PRELOAD=$work/wayland_reads.so")
fi
if [[ $mode == program ]]; then
    # The window as Xvfb shows it, to find the same pixels on Weston's output.
    bash "$tools/screenshot.sh" "$subject" "$work/x11.png" >/dev/null
    convert "$work/x11.png" -crop "$picture_part_size+$picture_part_x+$picture_part_y" +repage \
        "$work/picture.png"
fi
start_xvfb || { echo "Xvfb did not start" >&2 && exit 1; }
# start_xvfb and start_weston each set an exit trap of their own; cleanup stops both.
trap cleanup EXIT

for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
    load_pids+=($!)
done

# Waits while the run's process is there and `$1` is not done; the process ending first is fine.
# Returns 0 when the condition came, 1 when the process ended before it.
while_running_until() {
    until "$@"; do
        kill -0 "$subject_pid" 2>/dev/null || return 1
        sleep "$look_seconds"
    done
}

tests_done() { grep -q '^Totals:' "$work/run.log"; }

# Whether the window is gone from Weston's output after a click on its close button: finds the
# window (the same place in two pictures in a row), moves the X server's pointer, which is
# Weston's seat, onto its close button and clicks it, and clicks again while the window is still
# to be seen there.
window_closed() {
    local shot place
    rm -rf "$work/shot"
    mkdir "$work/shot"
    (cd "$work/shot" && weston-screenshooter >/dev/null 2>&1) || return 1
    shot=$(find "$work/shot" -name '*.png' | head -n 1)
    [[ -n $shot ]] || return 1
    if ! place=$(python3 "$repo/tests/app/find_picture.py" "$shot" "$work/picture.png"); then
        # Not there: closed once clicked, not yet shown before.
        found=""
        $clicked
        return
    fi
    if [[ $place != "$found" ]]; then
        found=$place
        return 1
    fi
    read -r x y <<<"$place"
    x=$((x - picture_part_x + close_button_x))
    y=$((y - picture_part_y + close_button_y))
    # As a hand does it: from outside Weston's output (its window on the X display, whose pointer
    # Weston follows only from the moment it enters), onto the title bar beside the button, onto
    # the button, a press and a release, each a moment after the last.
    xdotool mousemove "$outside_x" "$outside_y" && sleep "$hand_seconds" &&
        xdotool mousemove $((x - approach_pixels)) "$y" && sleep "$hand_seconds" &&
        xdotool mousemove "$x" "$y" && sleep "$hand_seconds" &&
        xdotool mousedown 1 && sleep "$look_seconds" && xdotool mouseup 1 && clicked=true
    return 1
}

hung=0
ended_early=0
for ((run = 1; run <= runs; run++)); do
    start_weston x11 || { echo "Weston did not start" >&2 && exit 1; }
    trap cleanup EXIT
    : >"$work/run.log"
    QT_QPA_PLATFORM=wayland "${preload[@]}" "$subject" >"$work/run.log" 2>&1 &
    subject_pid=$!
    found=""
    clicked=false
    finished=true
    if [[ $mode == test ]]; then
        while_running_until tests_done || finished=false
    else
        # A process that ended after the click ended as it should, before a look saw the window go.
        while_running_until window_closed || $clicked || finished=false
    fi
    if ! $finished; then
        # Ended before it was done: a crash or a failed test, which the run's log shows.
        ended_early=$((ended_early + 1))
        echo "run $run ended before it was done:" && tail -n 5 "$work/run.log"
    fi
    waited=0
    while kill -0 "$subject_pid" 2>/dev/null && ((waited < grace_seconds * 10)); do
        sleep "$look_seconds"
        waited=$((waited + 1))
    done
    if kill -0 "$subject_pid" 2>/dev/null; then
        finished=false
        hung=$((hung + 1))
        echo "run $run did not end; its threads:"
        gdb -p "$subject_pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' || true
        if $ledger; then
            echo "the last reads:" && grep '^wayland reads:' "$work/run.log" | tail -n 8
        fi
        kill -KILL "$subject_pid" 2>/dev/null || true
    fi
    status=0
    wait "$subject_pid" 2>/dev/null || status=$?
    subject_pid=""
    if $finished && ((status != 0)); then
        ended_early=$((ended_early + 1))
        echo "run $run ended with status $status:" && tail -n 5 "$work/run.log"
    fi
    stop_weston
done
echo "endings: $(basename "$subject") ($mode), $runs runs beside $load busy loops:" \
    "$hung did not end, $ended_early ended badly"
((hung == 0 && ended_early == 0))

#!/usr/bin/env bash
# Starts the program in a private Xvfb display, waits for its window, writes a PNG of the window
# and prints the window's title and size. Usage: screenshot.sh PROGRAM OUTPUT.png [ARGUMENTS...]
# The arguments, if any, are passed to the program. QT_SCALE_FACTOR=2 in the environment gives
# the window at a device pixel ratio of 2.
set -euo pipefail

program=$1
output=$2
shift 2
window_title="Demon Hunter Gemwright"

# shellcheck source=tools/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=tools/window_picture.sh
source "$(dirname "$0")/window_picture.sh"
workdir=$(mktemp -d)
cleanup() {
    if [[ -n ${program_pid:-} ]]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$workdir"
}
# Room for the whole window up to a scale of 3; a window larger than the screen is cut off.
start_xvfb 2048x1536x24 || { echo "Xvfb did not start" >&2; rm -rf "$workdir"; exit 1; }
trap cleanup EXIT

mkdir -m 700 "$workdir/runtime"
XDG_RUNTIME_DIR="$workdir/runtime" QT_QPA_PLATFORM=xcb "$program" "$@" &
program_pid=$!

photograph_window "$program_pid" "$window_title" "$output"

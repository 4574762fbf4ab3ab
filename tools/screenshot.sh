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
# How long the window may take to appear, in tenths of a second.
map_timeout_tenths=100

# shellcheck source=tools/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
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

window_id=""
for _ in $(seq "$map_timeout_tenths"); do
    window_id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$window_title\":" \
        'index($0, title) { print $1; exit }')
    [[ -n $window_id ]] && xwininfo -id "$window_id" | grep -q 'Map State: IsViewable' && break
    window_id=""
    sleep 0.1
done
[[ -n $window_id ]] || { echo "the window \"$window_title\" did not appear" >&2; exit 1; }

# Let the first paint finish before the picture is taken.
sleep 0.5
import -window "$window_id" "$output"
xwininfo -id "$window_id" | awk '/xwininfo: Window id/ { sub(/^[^"]*/, ""); print "title: " $0 }
    /Width:/ { print "width: " $2 } /Height:/ { print "height: " $2 }'

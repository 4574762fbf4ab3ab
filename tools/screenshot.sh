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

# However long a loaded machine takes, the window either maps or the program ends.
window_id=""
while [[ -z $window_id ]]; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "the program ended before its window \"$window_title\" appeared" >&2
        exit 1
    fi
    sleep 0.1
    window_id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$window_title\":" \
        'index($0, title) { print $1; exit }')
    if [[ -n $window_id ]] && ! xwininfo -id "$window_id" | grep -q 'Map State: IsViewable'; then
        window_id=""
    fi
done

# The first paint is done when two pictures in a row are the same and not of one colour.
import -window "$window_id" "$workdir/previous.png"
while :; do
    sleep 0.2
    import -window "$window_id" "$output"
    if [[ $(compare -metric AE "$workdir/previous.png" "$output" null: 2>&1) == 0 &&
        $(identify -format '%k' "$output") -gt 1 ]]; then
        break
    fi
    mv "$output" "$workdir/previous.png"
done
xwininfo -id "$window_id" | awk '/xwininfo: Window id/ { sub(/^[^"]*/, ""); print "title: " $0 }
    /Width:/ { print "width: " $2 } /Height:/ { print "height: " $2 }'

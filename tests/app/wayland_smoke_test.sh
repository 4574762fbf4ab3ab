#!/usr/bin/env bash
# Starts the real program file on a private Weston compositor (its headless backend) with Qt's own
# wayland platform, as on a Wayland desktop, and checks what a user sees: the window maps with
# Qt's title bar above a client area that is, to the pixel, the window the program shows on X11
# (taken first under Xvfb), default figures included.
# Usage: wayland_smoke_test.sh PROGRAM SCREENSHOT_SCRIPT FIND_PICTURE_SCRIPT
set -euo pipefail
program=$1
screenshot_script=$2
find_picture=$3
tools=$(dirname "$screenshot_script")
work=$(mktemp -d)

bash "$screenshot_script" "$program" "$work/x11.png" >/dev/null

# shellcheck source=tools/weston.sh
source "$tools/weston.sh"
start_weston headless || { echo "Weston did not start" >&2; rm -rf "$work"; exit 1; }
cleanup() {
    if [[ -n ${program_pid:-} ]]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    stop_weston
    rm -rf "$work"
}
trap cleanup EXIT

QT_QPA_PLATFORM=wayland "$program" 2>"$work/program.log" &
program_pid=$!

# However long a loaded machine takes, the window either shows or the program ends: pictures of
# the output are taken until the X11 window is found in two in a row at the same place.
mkdir "$work/shots"
found=""
while :; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "the program ended before its window showed:" >&2
        cat "$work/program.log" >&2
        exit 1
    fi
    rm -f "$work"/shots/*.png
    (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || true
    shot=$(find "$work/shots" -name '*.png' | head -n 1)
    if [[ -n $shot ]] && place=$(python3 "$find_picture" "$shot" "$work/x11.png"); then
        [[ $place == "$found" ]] && break
        found=$place
        cp "$shot" "$work/output.png"
    else
        found=""
    fi
    sleep 0.2
done
read -r x y <<<"$found"
echo "the client area shows at $x,$y of the output, the same to the pixel as under Xvfb"

# Qt draws the title bar itself on Weston: a band right above the client area, as wide as the
# window and unlike the desktop beside it, carrying the caption's text.
band=$(convert "$work/output.png" -crop "667x20+$x+$((y - 20))" +repage -format '%k' info:)
if ((y < 20 || band < 3)); then
    echo "no title bar above the client area (${band} colours there)" >&2
    exit 1
fi
echo "Qt's title bar sits above it (${band} colours in its band)"
echo "2 passed, 0 failed"

#!/usr/bin/env bash
# Runs the two-screen window test on a private X server whose one 3360 x 1440 screen is split
# into two RandR monitors, as a desktop with two screens shows them to Qt: LEFT, 1440 pixels wide
# at a ratio of 1, and RIGHT, 1920 pixels wide at a ratio of 2 (960 x 720 layout pixels, room for
# the whole window). Usage: window_screens_test.sh XVFB_SCRIPT TEST [ARGUMENTS...]
set -euo pipefail
# shellcheck source=tools/xvfb.sh
source "$1"
shift
start_xvfb 3360x1440x24 || { echo "Xvfb did not start" >&2; exit 1; }
runtime=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
# Sizes in millimetres at 96 dots per inch: 480 pixels are 127 millimetres.
xrandr --setmonitor LEFT 1440/381x1440/381+0+0 none
xrandr --setmonitor RIGHT 1920/508x1440/381+1440+0 none

# How a KDE session on X11 scales each screen.
export QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2" XDG_RUNTIME_DIR=$runtime
"$@"

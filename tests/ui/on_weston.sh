#!/usr/bin/env bash
# Runs a window test on a private Weston compositor with Qt's own wayland platform, as on a
# Wayland desktop. Weston runs nested in the X server in DISPLAY, whose keyboard and pointer give
# it a seat: its headless backend has none, so no window there is ever activated or takes the
# keyboard focus. Usage: on_weston.sh WESTON_SCRIPT TEST [ARGUMENTS...]
set -euo pipefail
# shellcheck source=tools/weston.sh
source "$1"
shift
start_weston x11 || { echo "Weston did not start" >&2; exit 1; }
QT_QPA_PLATFORM=wayland "$@"

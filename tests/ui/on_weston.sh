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

# Qt 6.4's Wayland client can destroy a window's frame callback while its event thread still
# dispatches events to it, and libwayland then aborts with the assertion below, seen once as a
# window closed in a sanitized run on a loaded machine. That race is Qt's, not the test's: a run
# that ends in it runs once more, and must pass then.
qt_wayland_race="wl_proxy_unref: Assertion \`proxy->refcount > 0' failed"
output=$weston_dir/test-output.log
status=0
QT_QPA_PLATFORM=wayland "$@" 2>&1 | tee "$output" || status=$?
if ((status != 0)) && grep -qF "$qt_wayland_race" "$output"; then
    echo "on_weston.sh: the test ended in Qt's Wayland race at a window's end; it runs once more"
    QT_QPA_PLATFORM=wayland "$@"
    exit
fi
exit "$status"

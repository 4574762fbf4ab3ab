#!/usr/bin/env bash
# Runs a window test with a private session bus and the accessibility bus on it, as a desktop has
# them while a screen reader runs, so that Qt's accessibility is active and sends its events.
# Usage: on_accessibility_bus.sh AT_SPI_BUS_LAUNCHER TEST [ARGUMENTS...]
set -euo pipefail
launcher=$1
shift
# The session bus says it cannot raise its file limit where that is not allowed; nothing else.
# shellcheck disable=SC2016 # expanded by the inner shell
exec dbus-run-session -- bash -c '
    launcher=$1
    shift
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    launcher_pid=$!
    trap "kill $launcher_pid 2>/dev/null; wait $launcher_pid 2>/dev/null" EXIT
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"' bash "$launcher" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)

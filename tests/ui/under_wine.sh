#!/usr/bin/env bash
# Runs a Qt Test program under Wine with its log in a file, printed afterwards: Qt Test's output
# to the console does not come through Wine. Wine keeps QT_* variables from Windows programs, so
# the platform that QT_QPA_PLATFORM names (windows unless set) goes on the command line.
# Usage: under_wine.sh TEST.exe [ARGUMENTS...]
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" -platform "${QT_QPA_PLATFORM:-windows}" -o "$(winepath -w "$log"),txt"
status=$?
cat "$log"
exit $status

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
# Wine has been seen to end a busy machine's test program with SIGKILL after the program had
# finished its tests and written its totals. Those results stand; a kill before the end, or with
# a failure in the totals, still fails.
killed_by_sigkill=137
if ((status == killed_by_sigkill)) && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of ' "$log" &&
    grep -Eq '^Totals: [0-9]+ passed, 0 failed,' "$log"; then
    echo "under_wine.sh: Wine killed $1 after it had finished with no failure; its results stand" >&2
    status=0
fi
exit $status

#!/usr/bin/env bash
# Starts the real program file under Xvfb and checks that its window maps with the right title
# and client size and can be photographed. Then starts it again with the toolkit's own options on
# its command line, which the program does not read, and checks that the window is the same to
# the last pixel. Usage: smoke_test.sh PROGRAM SCREENSHOT_SCRIPT
set -euo pipefail
program=$1
screenshot_script=$2
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT

report=$(bash "$screenshot_script" "$program" "$pictures/plain.png")
echo "$report"
grep -qx 'title: "Demon Hunter Gemwright"' <<<"$report"
grep -qx 'width: 667' <<<"$report"
grep -qx 'height: 483' <<<"$report"
[[ $(identify -format '%wx%h' "$pictures/plain.png") == 667x483 ]]

# Read, -reverse would mirror the layout and an empty style sheet would change the font and cut
# captions short.
bash "$screenshot_script" "$program" "$pictures/options.png" -reverse -stylesheet /dev/null \
    >/dev/null
# compare prints the number of differing pixels and fails when there are any.
differing=$(compare -metric AE "$pictures/plain.png" "$pictures/options.png" null: 2>&1) || true
if [[ $differing != 0 ]]; then
    echo "with -reverse -stylesheet /dev/null the window differs in $differing pixels" >&2
    exit 1
fi
echo "a start with -reverse -stylesheet /dev/null shows the same window"
echo "2 passed, 0 failed"

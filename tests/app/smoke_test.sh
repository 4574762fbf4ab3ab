#!/usr/bin/env bash
# Starts the real program file under Xvfb and checks that its window maps with the right title
# and client size and can be photographed. Usage: smoke_test.sh PROGRAM SCREENSHOT_SCRIPT
set -euo pipefail
program=$1
screenshot_script=$2
picture=$(mktemp --suffix=.png)
trap 'rm -f "$picture"' EXIT

report=$(bash "$screenshot_script" "$program" "$picture")
echo "$report"
grep -qx 'title: "Demon Hunter Gemwright"' <<<"$report"
grep -qx 'width: 667' <<<"$report"
grep -qx 'height: 483' <<<"$report"
[[ $(identify -format '%wx%h' "$picture") == 667x483 ]]
echo "1 passed, 0 failed"

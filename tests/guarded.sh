#!/usr/bin/env bash
# Runs one test command under a hang guard and accounts for the cases it skipped.
#
# Usage: guarded.sh [--seconds N] [--platform NAME] -- COMMAND [ARGUMENT...]
#   --seconds N      the guard: a command still running after N seconds (300) has the stacks of
#                    every thread of every process it started printed (gdb), is ended, and fails
#                    with "hang guard:" and its name. The guard decides no pass: a command that
#                    ends passes or fails on its own, however long it took.
#   --platform NAME  where the command runs, as tests/skips.txt names platforms (x86_64 unless
#                    given).
# The command's output is printed once it has ended. A case it skipped (Qt Test's "SKIP   :",
# GoogleTest's "[  SKIPPED ]") is printed as "skipped case:", and a command that passed but
# skipped any exits with 77, which the tests give CTest as their SKIP_RETURN_CODE. Under CI=true,
# a skipped case that tests/skips.txt does not list for this platform fails the command.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skips_file=$here/skips.txt

seconds=300
platform=x86_64
while [[ ${1:-} != -- ]]; do
    case ${1:-} in
    --seconds) seconds=$2 && shift 2 ;;
    --platform) platform=$2 && shift 2 ;;
    *) echo "usage: guarded.sh [--seconds N] [--platform NAME] -- COMMAND..." >&2 && exit 2 ;;
    esac
done
shift
name=$(basename "$1")
for argument in "${@:2}"; do
    [[ $argument == --gtest_filter=* ]] && name+=" ${argument#--gtest_filter=}"
done

# What CTest takes from SKIP_RETURN_CODE, and what a command ended by the guard exits with.
skipped_status=77
hung_status=124

output=$(mktemp)

# Every process the command started, its own first.
tree() {
    local child
    echo "$1"
    for child in $(ps -o pid= --ppid "$1"); do
        tree "$child"
    done
}

"$@" >"$output" 2>&1 </dev/null &
command_pid=$!
# The timer holds no stream of ours, so a command that ends first is not kept waiting for it.
sleep "$seconds" >/dev/null 2>&1 &
timer_pid=$!
# Set after both started: a subshell started in the background would run it too when it ended.
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    [[ -z $timer_pid ]] || kill "$timer_pid" 2>/dev/null || true
    rm -f "$output"
}
trap cleanup EXIT
ended=""
status=0
wait -n -p ended "$command_pid" "$timer_pid" || status=$?

if [[ $ended == "$timer_pid" ]]; then
    timer_pid=""
    cat "$output"
    pids=$(tree "$command_pid")
    echo "hang guard: $name ran $seconds s without ending; the stacks of its processes' threads:"
    for pid in $pids; do
        echo "---- process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true)"
        gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' ||
            echo "(gdb could not attach to it)"
    done
    # shellcheck disable=SC2086 # one pid a word
    kill -KILL $pids 2>/dev/null || true
    wait "$command_pid" 2>/dev/null || true
    echo "hang guard: $name ended after $seconds s"
    exit "$hung_status"
fi
kill "$timer_pid" 2>/dev/null || true
wait "$timer_pid" 2>/dev/null || true
timer_pid=""
cat "$output"

# The cases skipped: Qt Test's "SKIP   : Class::function(row) reason" and GoogleTest's
# "[  SKIPPED ] Suite.Case" (its summary lines carry a count or a time instead).
mapfile -t skipped < <(
    sed -nE -e 's/^SKIP +: ([A-Za-z0-9_:]+(\([^)]*\))?).*/\1/p' \
        -e 's/^\[  SKIPPED \] ([A-Za-z0-9_./]+)$/\1/p' "$output" | sort -u
)
((${#skipped[@]} > 0)) || exit "$status"

trim() { sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$1"; }

# Whether tests/skips.txt lists the case for this platform: prints the fact it gives, or fails.
listed_reason() {
    local platforms pattern reason listed
    while IFS='|' read -r platforms pattern reason; do
        [[ $platforms == \#* || -z ${pattern// /} ]] && continue
        pattern=$(trim "$pattern")
        for listed in $platforms; do
            # shellcheck disable=SC2053 # the pattern is a glob
            if [[ $listed == "$platform" && $1 == $pattern ]]; then
                trim "$reason"
                return 0
            fi
        done
    done <"$skips_file"
    return 1
}

unlisted=0
for case_name in "${skipped[@]}"; do
    if reason=$(listed_reason "$case_name"); then
        echo "skipped case: $case_name on $platform, listed: $reason"
    else
        echo "skipped case: $case_name on $platform, not listed in tests/skips.txt"
        unlisted=$((unlisted + 1))
    fi
done
if ((unlisted > 0)) && [[ ${CI:-} == true ]]; then
    echo "$unlisted skipped cases are not listed for $platform in tests/skips.txt, and CI=true" \
        "lets only listed ones pass"
    exit 1
fi
((status == 0)) || exit "$status"
exit "$skipped_status"

#!/usr/bin/env bash
# Cross-compiles the run-time library, the calculation core, their GoogleTest suites and
# recalculation_dump for every target in the table below (the cross preset with the target's
# toolchain file), runs the suites under qemu-user, Wine or Node (WebAssembly), and compares each
# target's dump of 3000 seeded recalculations, the error messages first, byte for byte with the
# x86-64 hardware extended dump. Each build fails unless it selects the extended type the table gives.
#
# Usage: tools/test_targets.sh [--hard-dump FILE] [target...]   (every target when none is named)
#   --hard-dump FILE  the x86-64 hardware extended dump to compare with (also
#                     GEMWRIGHT_HARDWARE_DUMP); without it the test preset's recalculation_dump
#                     writes one.
# Environment: GEMWRIGHT_TARGETS_BUILD (default build/targets), GEMWRIGHT_JOBS (default nproc):
# that many targets are built and run side by side, each build with that many jobs.
#
# GoogleTest is built from Debian's sources in /usr/src/googletest once per toolchain and kept
# in <build>/googletest (tools/cross_googletest.sh). Wine runs headless with its own prefix in
# <build>/wine.
set -euo pipefail

# name          toolchain (cmake/<triple>.cmake)  extended  runs under                more cmake
targets_table="
aarch64         aarch64-linux-gnu                 software  qemu-aarch64
i686            i686-linux-gnu                    hardware  qemu-i386
s390x           s390x-linux-gnu                   software  qemu-s390x
ppc64el         powerpc64le-linux-gnu             software  qemu-ppc64le
riscv64         riscv64-linux-gnu                 software  qemu-riscv64
windows         x86_64-w64-mingw32                hardware  wine
windows-soft    x86_64-w64-mingw32                software  wine                      -DGEMWRIGHT_SOFT_EXTENDED=ON
wasm32          wasm32-emscripten                 software  node
"

build=${GEMWRIGHT_TARGETS_BUILD:-build/targets}
jobs=${GEMWRIGHT_JOBS:-$(nproc)}
hard_dump=${GEMWRIGHT_HARDWARE_DUMP:-}
chosen=()
while (($# > 0)); do
    case $1 in
    --hard-dump)
        hard_dump=$2
        shift 2
        ;;
    --hard-dump=*)
        hard_dump=${1#*=}
        shift
        ;;
    -*)
        echo "unknown option: $1" >&2
        exit 2
        ;;
    *)
        chosen+=("$1")
        shift
        ;;
    esac
done
# A dump named on the command line is found from where the script was started.
[[ -z $hard_dump ]] || hard_dump=$(realpath "$hard_dump")
cd "$(dirname "$0")/.."

declare -A triple_of extended_of runner_of extra_of
names=()
while read -r name triple extended runner extra; do
    [[ -n $name ]] || continue
    names+=("$name")
    triple_of[$name]=$triple
    extended_of[$name]=$extended
    runner_of[$name]=$runner
    extra_of[$name]=$extra
done <<<"$targets_table"
if ((${#chosen[@]} == 0)); then
    chosen=("${names[@]}")
fi
for name in "${chosen[@]}"; do
    if [[ -z ${triple_of[$name]:-} ]]; then
        echo "no target $name; the targets are: ${names[*]}" >&2
        exit 2
    fi
    tool=${runner_of[$name]}
    compiler=${triple_of[$name]}-g++
    [[ $tool == wine ]] && compiler=${triple_of[$name]}-g++-posix
    [[ $tool == node ]] && compiler=em++
    for program in "$compiler" "$tool"; do
        if ! command -v "$program" >/dev/null; then
            echo "$program is missing for $name: run tools/install_deps.sh" >&2
            exit 1
        fi
    done
done

mkdir -p "$build"
build=$(realpath "$build")
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's Emscripten needs Node's acorn module from Debian's folder, whichever Node runs it.
export NODE_PATH=/usr/share/nodejs

# shellcheck source=tools/recalculations.sh
source tools/recalculations.sh
# shellcheck source=tools/cross_googletest.sh
source tools/cross_googletest.sh

# The x86-64 hardware extended dump every target is held against.
if [[ -z $hard_dump ]]; then
    hard_dump=$build/recalculations-x86-64.txt
    write_hardware_recalculations "$hard_dump"
fi
if [[ ! -s $hard_dump ]]; then
    echo "no x86-64 dump at $hard_dump" >&2
    exit 1
fi

# The first start of Wine makes its prefix and a server that stays up until this script ends, so
# the two Windows targets' programs never meet a server that is shutting down after the other
# target's last program (a start then fails with "recvmsg: Connection reset by peer").
wine_ready() {
    (
        flock 9
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            local start=$SECONDS
            wineboot --init
            wineserver --wait
            echo "Wine's first start (a new prefix) took $((SECONDS - start)) s"
        fi
        if [[ ! -f $build/wine-server-started ]]; then
            # A server left over from an interrupted run would end under our feet.
            wineserver --kill 2>/dev/null || true
            wineserver --wait 2>/dev/null || true
            # The server outlives this subshell: it must not hold the lock, or a log's pipe.
            wineserver --persistent </dev/null >/dev/null 2>&1 9>&-
            touch "$build/wine-server-started"
        fi
    ) 9>"$build/wine.lock"
}

end_wine_server() {
    if [[ -f $build/wine-server-started ]]; then
        wineserver --kill 2>/dev/null || true
        rm -f "$build/wine-server-started"
    fi
}

# $1 target name: build, run the suites, compare the dump. Writes its log to <build>/<name>.log.
check_target() {
    local name=$1
    local triple=${triple_of[$name]} extended=${extended_of[$name]} runner=${runner_of[$name]}
    local dir=$build/$name
    local run=("$runner") program_suffix="" gtest_options=()
    [[ $runner == qemu-* ]] && run=("$runner" -L "/usr/$triple")
    [[ $runner == wine ]] && program_suffix=.exe
    if [[ $runner == node ]]; then
        # Emscripten 3.1.6's loader calls fetch() on a file path, which Node 18 and later have.
        run=(node --no-experimental-fetch)
        program_suffix=.js
        gtest_options=(-Dgtest_disable_pthreads=ON)
    fi
    local extra=()
    read -ra extra <<<"${extra_of[$name]}"

    local begin=$SECONDS
    echo "== $name: toolchain cmake/$triple.cmake, $extended extended, under ${run[*]}"
    local gtest_dir
    gtest_dir=$(GEMWRIGHT_JOBS=$jobs cross_googletest "$triple" "$build" "${gtest_options[@]}")
    [[ $runner == wine ]] && wine_ready

    cmake --preset cross -B "$dir" --toolchain "$PWD/cmake/$triple.cmake" \
        -DGEMWRIGHT_EXPECT_EXTENDED="$extended" -DGTest_DIR="$gtest_dir" "${extra[@]}"
    cmake --build "$dir" -j"$jobs"

    echo "built after $((SECONDS - begin)) s"
    # Each suite runs once, as a whole: ctest would start the emulator once per test. Each runs
    # under the tests' guard, which ends a hang with its stacks and accounts for skipped cases.
    local suite suites=0 skipped=0 unlisted=0 status output
    output=$(mktemp)
    while IFS= read -r suite; do
        echo "-- ${suite#"$dir"/}"
        status=0
        bash tests/guarded.sh --platform "$name" -- "${run[@]}" "$suite" >"$output" 2>&1 ||
            status=$?
        grep -vE '^\[ +(RUN|OK) +\]' "$output" || true
        skipped=$((skipped + $(grep -c '^skipped case:' "$output" || true)))
        unlisted=$((unlisted + $(grep -c '^skipped case: .*, not listed' "$output" || true)))
        # 77: it passed and skipped listed cases.
        ((status == 0 || status == 77)) || { rm -f "$output" && return 1; }
        suites=$((suites + 1))
    done < <(find "$dir/tests" -type f -name "*_test$program_suffix" | sort)
    rm -f "$output"
    if ((suites == 0)); then
        echo "no test suite was built in $dir/tests"
        return 1
    fi
    echo "$suites suites passed after $((SECONDS - begin)) s, $skipped cases skipped"

    "${run[@]}" "$dir/tests/core/recalculation_dump$program_suffix" >"$dir/recalculations.txt"
    compare_recalculations "$hard_dump" "$dir/recalculations.txt" "$name (against x86-64)"
    echo "$skipped cases skipped, $unlisted of them not listed in tests/skips.txt for $name"
}

# Up to $jobs targets side by side; each reports when it ends.
declare -A pid_of=() started_at=()
failed=()
finish_one() {
    local done_pid name
    wait -n -p done_pid && status=0 || status=$?
    for name in "${!pid_of[@]}"; do
        [[ ${pid_of[$name]} == "$done_pid" ]] || continue
        unset "pid_of[$name]"
        if ((status == 0)); then
            echo "$name: passed in $((SECONDS - started_at[$name])) s ($(tail -n 2 "$build/$name.log" | paste -sd ';' | sed 's/;/; /'))"
        else
            echo "$name: FAILED after $((SECONDS - started_at[$name])) s; the end of $build/$name.log:"
            tail -n 40 "$build/$name.log"
            failed+=("$name")
        fi
    done
}

rm -f "$build/wine-server-started"
trap end_wine_server EXIT
trap 'exit 143' TERM INT

start=$SECONDS
for name in "${chosen[@]}"; do
    while ((${#pid_of[@]} >= jobs)); do
        finish_one
    done
    started_at[$name]=$SECONDS
    check_target "$name" >"$build/$name.log" 2>&1 &
    pid_of[$name]=$!
done
while ((${#pid_of[@]} > 0)); do
    finish_one
done
end_wine_server

echo "targets: $((${#chosen[@]} - ${#failed[@]})) passed, ${#failed[@]} failed, $((SECONDS - start)) s"
((${#failed[@]} == 0))

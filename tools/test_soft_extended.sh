#!/usr/bin/env bash
# Runs the calculation core's and the run-time library's tests on the software extended type
# (GEMWRIGHT_SOFT_EXTENDED=ON), then compares a seeded series of whole recalculations of that
# build with the same series on the hardware long double, line for line.
#
# Usage: tools/test_soft_extended.sh [--bench]
#   --bench  also times one whole recalculation (BM_RecalculateDefaults) in both builds.
# Build directories: GEMWRIGHT_SOFT_BUILD (default build/soft-extended) and GEMWRIGHT_HARD_BUILD
# (default build/hard-extended); GEMWRIGHT_BUILD_TYPE (default Release).
set -euo pipefail
cd "$(dirname "$0")/.."

soft=${GEMWRIGHT_SOFT_BUILD:-build/soft-extended}
hard=${GEMWRIGHT_HARD_BUILD:-build/hard-extended}
build_type=${GEMWRIGHT_BUILD_TYPE:-Release}
jobs=$(nproc)
bench=false
for argument in "$@"; do
    case $argument in
    --bench) bench=true ;;
    *)
        echo "unknown argument: $argument" >&2
        exit 2
        ;;
    esac
done

# $1 build directory, further arguments go to cmake.
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$build_type" -DGEMWRIGHT_BUILD_UI=OFF \
        -DGEMWRIGHT_WERROR=ON -DGEMWRIGHT_BUILD_BENCHMARKS=OFF "$@"
}

echo "== software extended: build and test ($soft)"
configure "$soft" -DGEMWRIGHT_SOFT_EXTENDED=ON
cmake --build "$soft" -j"$jobs"
ctest --test-dir "$soft" --output-on-failure -j"$jobs"

echo "== hardware extended: the same recalculations ($hard)"
configure "$hard" -DGEMWRIGHT_SOFT_EXTENDED=OFF
cmake --build "$hard" -j"$jobs" --target recalculation_dump

"$hard/tests/core/recalculation_dump" >"$soft/recalculations-hardware.txt"
"$soft/tests/core/recalculation_dump" >"$soft/recalculations-software.txt"
source tools/recalculations.sh
compare_recalculations "$soft/recalculations-hardware.txt" "$soft/recalculations-software.txt" \
    "the software extended type (against the hardware)"

if $bench; then
    echo "== one whole recalculation, hardware then software"
    for dir in "$hard" "$soft"; do
        # Only this benchmark target: the others need not build on the software type.
        cmake -S . -B "$dir" -DGEMWRIGHT_BUILD_BENCHMARKS=ON >/dev/null
        cmake --build "$dir" -j"$jobs" --target recalculate_bench
        "$dir/bench/recalculate_bench" --benchmark_filter=BM_RecalculateDefaults \
            --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    done
fi

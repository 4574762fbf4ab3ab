#!/usr/bin/env bash
# Runs the calculation core's and the run-time library's tests on the software extended type
# (the soft-extended preset), then compares a seeded series of whole recalculations of that
# build with the same series on the hardware long double, line for line.
#
# Usage: tools/test_soft_extended.sh [--bench]
#   --bench  also times one whole recalculation (BM_RecalculateDefaults) in the bench preset
#            and in the software build.
# The hardware series comes from the test preset's recalculation_dump (built here when missing),
# or from the file GEMWRIGHT_HARDWARE_DUMP names.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/recalculations.sh
source tools/recalculations.sh

soft=build/soft-extended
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

echo "== software extended: build and test ($soft)"
cmake --preset soft-extended
cmake --build --preset soft-extended
ctest --preset soft-extended -j"$(nproc)"

echo "== the same recalculations as the hardware path"
hardware_dump=${GEMWRIGHT_HARDWARE_DUMP:-$soft/recalculations-hardware.txt}
[[ -n ${GEMWRIGHT_HARDWARE_DUMP:-} ]] || write_hardware_recalculations "$hardware_dump"
"$soft/tests/core/recalculation_dump" >"$soft/recalculations-software.txt"
compare_recalculations "$hardware_dump" "$soft/recalculations-software.txt" \
    "the software extended type (against the hardware)"

if $bench; then
    echo "== one whole recalculation, hardware then software"
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target recalculate_bench
    # Only this benchmark target: the others need not build on the software type.
    cmake --preset soft-extended -DGEMWRIGHT_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build --preset soft-extended --target recalculate_bench
    for dir in build/bench "$soft"; do
        "$dir/bench/recalculate_bench" --benchmark_filter=BM_RecalculateDefaults \
            --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    done
    # Back to the suite alone, so the next plain run does not build the benchmarks.
    cmake --preset soft-extended -DGEMWRIGHT_BUILD_BENCHMARKS=OFF >/dev/null
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with Clang 14 and runs each for a while (60 seconds
# unless GEMWRIGHT_FUZZ_SECONDS says otherwise) on a copy of its seed corpus. Fails when any
# target crashes, leaks, hangs or reports a broken property; the input that did it is kept under
# build/fuzz/artifacts/<target>/ for a rerun: build/fuzz/fuzz/<target> <file>.
# Usage: fuzz.sh [target...]   (all four when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build_dir=build/fuzz
seconds=${GEMWRIGHT_FUZZ_SECONDS:-60}
# Longer than any input takes on the exact paths; a slower one is a hang worth reporting.
per_input_timeout=10
memory_limit_mb=2048

targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(decimal_parse_fuzzer integer_read_fuzzer number_format_fuzzer recalculate_fuzzer)
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGEMWRIGHT_BUILD_FUZZERS=ON -DGEMWRIGHT_BUILD_UI=OFF -DGEMWRIGHT_BUILD_BENCHMARKS=OFF \
    -DGEMWRIGHT_WERROR=ON >/dev/null
[[ -f $build_dir/fuzz/CMakeFiles/fuzzers.dir/build.make ]] || {
    echo "no fuzz targets in $build_dir: the top-level CMakeLists.txt must add fuzz/" >&2
    exit 1
}
cmake --build "$build_dir" --target "${targets[@]}" -j2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for target in "${targets[@]}"; do
    echo "== $target for ${seconds}s"
    # The fuzzer adds what it finds to the corpus it runs on; the repository's seeds stay as they are.
    corpus=$work/$target
    mkdir -p "$corpus"
    cp -r "fuzz/corpus/$target/." "$corpus/"
    artifacts=$repo/$build_dir/artifacts/$target
    mkdir -p "$artifacts"
    log=$work/$target.log
    if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout="$per_input_timeout" \
        -rss_limit_mb="$memory_limit_mb" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done ' "$log" || true
    else
        failed+=("$target")
        echo "FAILED: $target"
        grep -E -A3 'property broken|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' \
            "$log" | head -n 40 || true
        grep -E 'Test unit written to' "$log" || true
    fi
done

if ((${#failed[@]} > 0)); then
    echo "fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "fuzzing passed: ${targets[*]}"

#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with Clang 14 (the fuzz preset) and runs each for a while
# (60 seconds unless GEMWRIGHT_FUZZ_SECONDS says otherwise) on a copy of its seed corpus, as many
# side by side as there are cores. Fails when any target crashes, leaks, hangs or reports a broken
# property; the input that did it is kept under build/fuzz/artifacts/<target>/ for a rerun:
# build/fuzz/fuzz/<target> <file>.
# Usage: fuzz.sh [target...]   (all four when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build_dir=build/fuzz
seconds=${GEMWRIGHT_FUZZ_SECONDS:-60}
jobs=${GEMWRIGHT_FUZZ_JOBS:-$(nproc)}
# Longer than any input takes on the exact paths; a slower one is a hang worth reporting.
per_input_timeout=10
memory_limit_mb=2048

targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(decimal_parse_fuzzer integer_read_fuzzer number_format_fuzzer recalculate_fuzzer)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_fuzzer TARGET: one timed run on a copy of the seeds; the log goes to $work/TARGET.log.
run_fuzzer() {
    local target=$1
    # The fuzzer adds what it finds to the corpus it runs on; the repository's seeds stay as they are.
    local corpus=$work/$target
    mkdir -p "$corpus"
    cp -r "fuzz/corpus/$target/." "$corpus/"
    local artifacts=$repo/$build_dir/artifacts/$target
    mkdir -p "$artifacts"
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout="$per_input_timeout" \
        -rss_limit_mb="$memory_limit_mb" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$work/$target.log" 2>&1
}

# Each target runs in the background; at most $jobs at a time.
declare -A pids
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
    echo "== $target for ${seconds}s"
    run_fuzzer "$target" &
    pids[$target]=$!
done

failed=()
for target in "${targets[@]}"; do
    log=$work/$target.log
    if wait "${pids[$target]}"; then
        echo "$target: $(grep -E '^stat::number_of_executed_units' "$log" || echo 'no statistics')"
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

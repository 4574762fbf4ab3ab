#!/usr/bin/env bash
# Helpers for comparing seeded series of whole recalculations between builds.

# write_hardware_recalculations FILE: writes the series of the x86-64 hardware extended type,
# from the test preset's build (configured and built here, this one target, when missing).
write_hardware_recalculations() {
    local dump=build/test/tests/core/recalculation_dump
    if [[ ! -x $dump ]]; then
        cmake --preset test >/dev/null
        cmake --build --preset test --target recalculation_dump
    fi
    "$dump" >"$1"
}

# compare_recalculations EXPECTED ACTUAL WHAT: fails, showing the first differences, unless the
# two recalculation dumps are identical; WHAT names the build that gave ACTUAL.
compare_recalculations() {
    local expected=$1 actual=$2 what=$3
    if ! cmp -s "$expected" "$actual"; then
        echo "$what gives other results:" >&2
        diff "$expected" "$actual" | head -20 >&2
        return 1
    fi
    echo "recalculations agree: $(grep -c '^run ' "$actual") runs, $(grep -c '^typed session ' "$actual") typed sessions, $(wc -l <"$actual") lines"
}

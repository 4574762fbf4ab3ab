#!/usr/bin/env bash
# compare_recalculations EXPECTED ACTUAL WHAT: fails, showing the first differences, unless the
# two recalculation dumps are identical; WHAT names the build that gave ACTUAL.
compare_recalculations() {
    local expected=$1 actual=$2 what=$3
    if ! cmp -s "$expected" "$actual"; then
        echo "$what gives other results:" >&2
        diff "$expected" "$actual" | head -20 >&2
        return 1
    fi
    echo "recalculations agree: $(grep -c '^run ' "$actual") runs, $(wc -l <"$actual") lines"
}

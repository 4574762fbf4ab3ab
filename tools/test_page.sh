#!/usr/bin/env bash
# The page of the browser's own elements over the window's rules (web/): configured and built
# with the page preset into build/page, then proven by tests/web/rules_page_check.py in
# Chromium (headless, with axe-core from tests/web/package-lock.json, its accessibility tree and
# the page offline from its service worker and updated to a new release with a tab left open;
# on five phones' sizes, one with 200 % text, and a tablet's with touch, and at many widths with
# a mouse, every figure whole; no breach of the page's policy in any engine), Firefox ESR and
# WebKitGTK (both on a private Xvfb display, Firefox's window made active
# there with xdotool); the page's own build of the seeded recalculations under Node against
# x86-64's; Lighthouse's audits in one mobile run (tests/web/lighthouse_audits.py: its
# accessibility and best-practices scores full, SEO at least 0.9, legible text, a viewport and
# targets a finger can hit; its timings printed only); and the size of its download: every file
# of the site as it is and with gzip -9, which must stay within MAX_GZIPPED_BYTES. Every check
# runs; the script fails at the end when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
# shellcheck source=tools/recalculations.sh
source tools/recalculations.sh
# The check's Python leaves no compiled files in the source tree.
export PYTHONDONTWRITEBYTECODE=1

build=build/page
site=$build/web/site
checks=$build/rules-page-check
# The page's whole download with gzip -9, as a static host sends it: a phone on a slow line
# shows the figures within a few seconds at this size.
MAX_GZIPPED_BYTES=122880

echo "== building the page for WebAssembly"
cmake --preset page
cmake --build --preset page

# axe-core for the checks, as tests/web/package-lock.json pins it, installed into the build
# folder (a copy of the two files there, so the source tree gets no node_modules).
echo "== the checks' packages"
packages=$build/check-packages
mkdir -p "$packages"
cp tests/web/package.json tests/web/package-lock.json "$packages/"
npm ci --prefix "$packages" --ignore-scripts --no-audit --no-fund
export GEMWRIGHT_AXE_JS=$packages/node_modules/axe-core/axe.min.js
# Lighthouse as bench/package-lock.json pins it (the figures of bench/page_lighthouse.sh come
# from the same version), in a folder of its own beside them.
lighthouse_packages=$build/lighthouse-packages
mkdir -p "$lighthouse_packages"
cp bench/package.json bench/package-lock.json "$lighthouse_packages/"
npm ci --prefix "$lighthouse_packages" --ignore-scripts --no-audit --no-fund

# Firefox and WebKit draw on an X display: one of the script's own, ended with it.
start_xvfb || {
    echo "no X server could be started for Firefox and WebKit"
    exit 1
}

status=0
for engine in chromium firefox webkit; do
    options=(--engine "$engine")
    if [[ $engine == chromium ]]; then
        options+=(--devices)
    fi
    echo "== the page in $engine"
    /usr/bin/python3 tests/web/rules_page_check.py "${options[@]}" "$site" rules/Unit1.ui \
        "$checks/$engine" || status=1
done

# The page's figures are the desktop window's: the seeded recalculations and typed sessions,
# built with the page's flags and run under Node, against x86-64's series (the file
# GEMWRIGHT_HARDWARE_DUMP names, or the test preset's recalculation_dump run here).
echo "== the page's recalculations against x86-64's"
hardware_dump=${GEMWRIGHT_HARDWARE_DUMP:-$build/recalculations-hardware.txt}
page_dump=$build/recalculations-page.txt
{
    [[ -n ${GEMWRIGHT_HARDWARE_DUMP:-} ]] || write_hardware_recalculations "$hardware_dump"
} && cmake --build --preset page --target page_recalculation_dump &&
    node --no-experimental-fetch "$build/web/page_recalculation_dump.js" >"$page_dump" &&
    compare_recalculations "$hardware_dump" "$page_dump" "the page's build (against x86-64)" ||
    status=1

# Lighthouse's audits, not its timings: a loaded machine is slower, never less accessible.
echo "== Lighthouse's audits of the page, mobile"
/usr/bin/python3 tests/web/lighthouse_audits.py \
    "$lighthouse_packages/node_modules/.bin/lighthouse" "$site" "$build/lighthouse" || status=1

echo "== the page's download"
raw=0
packed=0
for file in "$site"/*; do
    size=$(stat -c %s "$file")
    gzipped=$(gzip -9 -c "$file" | wc -c)
    printf '%-24s %8d bytes, %8d with gzip -9\n' "$(basename "$file")" "$size" "$gzipped"
    raw=$((raw + size))
    packed=$((packed + gzipped))
done
echo "the page's download: $raw bytes as it is, $packed with gzip -9"
if ((packed > MAX_GZIPPED_BYTES)); then
    echo "FAIL  the page's download with gzip -9 is $packed bytes, more than $MAX_GZIPPED_BYTES"
    status=1
fi

exit $status

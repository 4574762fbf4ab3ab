#!/usr/bin/env bash
# The page of the browser's own elements over the window's rules (web/): configured and built
# with the page preset into build/page, then proven by tests/web/rules_page_check.py in
# Chromium (headless, and on a phone's 390x844 with touch), Firefox ESR and WebKitGTK (both on
# a private Xvfb display, Firefox's window made active there with xdotool), and the size of its
# download: every file of the site as it is and with gzip -9. Every engine's check runs; the
# script fails at the end when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
# The check's Python leaves no compiled files in the source tree.
export PYTHONDONTWRITEBYTECODE=1

build=build/page
site=$build/web/site
checks=$build/rules-page-check

echo "== building the page for WebAssembly"
cmake --preset page
cmake --build --preset page

# Firefox and WebKit draw on an X display: one of the script's own, ended with it.
start_xvfb || {
    echo "no X server could be started for Firefox and WebKit"
    exit 1
}

status=0
for engine in chromium firefox webkit; do
    options=(--engine "$engine")
    if [[ $engine == chromium ]]; then
        options+=(--phone)
    fi
    echo "== the page in $engine"
    /usr/bin/python3 tests/web/rules_page_check.py "${options[@]}" "$site" ui/Unit1.ui \
        "$checks/$engine" || status=1
done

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

exit $status

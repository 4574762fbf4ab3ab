#!/usr/bin/env bash
# The web lane: the page and the window suites built for WebAssembly against Qt for WebAssembly
# (tools/build_qt.sh wasm, which must have run), then proven in Debian's headless Chromium on a
# server bound to 127.0.0.1:
#   - the window suites, each in a page of its own, their totals read from the console;
#   - the page itself end to end (tests/web/page_check.py): the default figures, a typed change,
#     the refused key's beep, a paste, the step buttons, a CC list and the wheel, both kinds of
#     error box opened and closed, and the window's pixels against the Linux window's picture
#     (docs/window.png);
#   - the web download's folder and zip, as tools/release.sh builds them.
# Everything goes to build/web-test (the web-test preset).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=tools/web_package.sh
source tools/web_package.sh

build=build/web-test
qt=$(bash tools/build_qt.sh wasm | tail -n 1)

echo "== building the page and the window suites for WebAssembly"
cmake --preset web-test
cmake --build --preset web-test

echo "== the window suites in headless Chromium"
ctest --test-dir "$build" -L ui --output-on-failure

echo "== the page end to end"
/usr/bin/python3 tests/web/page_check.py "$build/app" ui/Unit1.ui docs/window.png "$build/page-check"

echo "== the web download"
folder=$build/dist/gemwright-$(gemwright_version)-web
web_folder "$build/app" "$qt" "$folder"
folder_zip "$folder" "$folder.zip"
web_sizes "$folder"

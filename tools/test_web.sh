#!/usr/bin/env bash
# The web lane: the page and the window suites built for WebAssembly against Qt for WebAssembly
# (tools/build_qt.sh wasm, which must have run), then proven in browsers on a server bound to
# 127.0.0.1:
#   - the window suites in headless Chromium, each in a page of its own, their totals read from
#     the console;
#   - the page itself end to end (tests/web/page_check.py) in three engines, Chromium (headless),
#     Firefox ESR and WebKitGTK (both on a private Xvfb display, which gives them WebGL): the
#     default figures, a typed change, the refused key's beep, a paste, the step buttons, a CC
#     list and the wheel, both kinds of error box opened and closed, and the window's pixels
#     against the Linux window's picture (docs/window.png);
#   - phones and tablets in Chromium's device emulation (tests/web/device_check.py): the whole
#     window in view, taps and a soft keyboard's text;
#   - a browser without WebGL (Firefox headless): the page says so in plain words;
#   - the web download's folder and zip, as tools/release.sh builds them.
# Everything goes to build/web-test (the web-test preset). Every engine's checks run, and the
# lane fails at the end when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=tools/web_package.sh
source tools/web_package.sh
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
# The checks' Python leaves no compiled files in the source tree.
export PYTHONDONTWRITEBYTECODE=1

build=build/web-test
qt=$(bash tools/build_qt.sh wasm | tail -n 1)

echo "== building the page and the window suites for WebAssembly"
cmake --preset web-test
cmake --build --preset web-test

echo "== the window suites in headless Chromium"
ctest --test-dir "$build" -L ui --output-on-failure

# Firefox and WebKit need an X display for WebGL: one of the lane's own, ended with the lane.
start_xvfb || {
    echo "no X server could be started for Firefox and WebKit"
    exit 1
}

status=0
for engine in chromium firefox webkit; do
    echo "== the page end to end in $engine"
    /usr/bin/python3 tests/web/page_check.py --engine "$engine" "$build/app" ui/Unit1.ui \
        docs/window.png "$build/page-check/$engine" || status=1
done

echo "== the page on phones and tablets (Chromium's device emulation)"
/usr/bin/python3 tests/web/device_check.py "$build/app" ui/Unit1.ui "$build/device-check" ||
    status=1

echo "== the page in a browser without WebGL (Firefox headless)"
/usr/bin/python3 tests/web/no_webgl_check.py "$build/app" || status=1

echo "== the web download"
folder=$build/dist/gemwright-$(gemwright_version)-web
web_folder "$build/app" "$qt" "$folder"
folder_zip "$folder" "$folder.zip"
web_sizes "$folder"

exit $status

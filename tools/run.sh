#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"

program=build/release/app/gemwright
if [[ ! -x $program ]]; then
    echo "Built the calculation core; the window is not part of this build yet."
    exit 0
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    screenshot=build/release/gemwright-window.png
    echo "No display is set: running the window under Xvfb and taking a picture of it instead."
    bash tools/screenshot.sh "$program" "$screenshot"
    echo "Screenshot of the window: $(realpath "$screenshot")"
    exit 0
fi
exec "$program"

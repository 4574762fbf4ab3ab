#!/usr/bin/env bash
# Installs what is missing, builds the program (the release preset) and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    install_packages "${gemwright_run_packages[@]}" "${gemwright_headless_packages[@]}"
else
    install_packages "${gemwright_run_packages[@]}"
fi

cmake --preset release
cmake --build --preset release

program=build/release/app/gemwright
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    screenshot=build/release/gemwright-window.png
    echo "No display is set: running the window under Xvfb and taking a picture of it instead."
    bash tools/screenshot.sh "$program" "$screenshot"
    echo "Screenshot of the window: $(realpath "$screenshot")"
    exit 0
fi
exec "$program"

#!/bin/sh
# Builds tools/draw_artwork.cpp and regenerates the socket picture, the program icon and the
# installer's welcome and finish picture from it.
#
# Needs a C++20 compiler and Qt 6 Gui with its JPEG plugin (Debian: g++ qt6-base-dev).
# The build goes to $ARTWORK_BUILD_DIR, or a fresh temporary folder removed afterwards.
set -eu

repo_root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${ARTWORK_BUILD_DIR:-}" ]; then
    build_dir=$ARTWORK_BUILD_DIR
    mkdir -p "$build_dir"
else
    build_dir=$(mktemp -d)
    trap 'rm -rf "$build_dir"' EXIT
fi

# Qt is built position-independent, so programs linking it must be too. pkg-config's flags are
# lists of words, so they are split on purpose.
qt_cflags=$(pkg-config --cflags Qt6Gui | sed "s/-I/-isystem /g")
qt_libs=$(pkg-config --libs Qt6Gui)
# shellcheck disable=SC2086
${CXX:-g++} -std=c++20 -O2 -fPIC -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -Wsign-conversion -Wold-style-cast \
    -DQT_NO_CAST_FROM_ASCII -DQT_NO_KEYWORDS \
    "$repo_root/tools/draw_artwork.cpp" \
    $qt_cflags $qt_libs \
    -o "$build_dir/draw_artwork"

mkdir -p "$repo_root/rules/images" "$repo_root/app/identity"
# No display is needed: the program paints into images only.
QT_QPA_PLATFORM=offscreen "$build_dir/draw_artwork" "$repo_root"

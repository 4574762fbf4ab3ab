#!/usr/bin/env bash
# The Debian 12 packages Gemwright builds, runs and is tested with, in two sets: run.sh installs
# only what building and starting the program needs; test.sh adds what the tests need.
# Sourced; `install_packages PACKAGE...` installs those that are missing, through sudo when not
# run as root.
set -euo pipefail

# Building the program and starting its window: Qt with its OpenGL headers, and the Tahoma the
# window is laid out in.
gemwright_run_packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-wine
)

# Where no display is set, run.sh shows the window on Xvfb and takes a picture of it.
gemwright_headless_packages=(xvfb xauth x11-utils imagemagick)

# Qt and the program for Windows, and their downloads (tools/build_qt.sh, tools/release.sh):
# mingw-w64's GCC, dpkg-source and xz for Qt's source package, python3 for Qt's notices, NSIS
# for the installer, icoutils to read the program's resources back.
gemwright_windows_packages=(
    g++-mingw-w64-x86-64-posix dpkg-dev xz-utils python3 nsis icoutils
)

# The web page (the page preset, tools/release.sh): Emscripten, python3 for the zip, ImageMagick
# for the page's icons, and Brotli to measure the page compressed.
gemwright_web_packages=(emscripten python3 imagemagick brotli)

# Two release builds compared (tools/check_reproducible.sh): 7-Zip opens the installer and the
# zips, diffoscope shows where two files differ.
gemwright_reproducible_packages=(p7zip-full diffoscope-minimal)

# Everything the test command runs beyond the program: the suites, the fallback font the font
# tests measure, xrandr for two screens, Weston and Qt's wayland platform, the session and
# accessibility buses that make Qt send its accessibility events, the formatting and
# script checks, the fuzzers, the package checks, the other processors, Windows and WebAssembly
# (Emscripten, run under Node) under emulation, and the Windows program with its window suites
# and installer under Wine (with openbox, the window manager Wine's windows need on Xvfb), and the
# web page in Debian's headless Chromium, driven through ChromeDriver and Selenium, in WebKitGTK
# (WebKitWebDriver and Selenium) and in Firefox ESR (WebDriver BiDi over python3-websocket), the
# last two drawing WebGL through Mesa's software GL on Xvfb, and xdotool, which makes Firefox's
# window active on Xvfb so that the page of the browser's own elements gets its focus events.
# shellcheck disable=SC2034 # read by the scripts that source this one
gemwright_test_packages=(
    "${gemwright_run_packages[@]}" "${gemwright_headless_packages[@]}"
    make libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev python3
    fonts-dejavu-core x11-xserver-utils weston qt6-wayland dbus at-spi2-core
    clang-format shellcheck
    clang-14 libclang-rt-14-dev
    dpkg-dev lintian desktop-file-utils appstream man-db
    qemu-user wine wine64 emscripten
    g++-aarch64-linux-gnu libc6-dev-arm64-cross
    g++-i686-linux-gnu libc6-dev-i386-cross
    g++-s390x-linux-gnu libc6-dev-s390x-cross
    g++-powerpc64le-linux-gnu libc6-dev-ppc64el-cross
    g++-riscv64-linux-gnu libc6-dev-riscv64-cross
    "${gemwright_windows_packages[@]}" openbox
    "${gemwright_web_packages[@]}" chromium chromium-driver python3-selenium
    "${gemwright_reproducible_packages[@]}"
    firefox-esr webkit2gtk-driver python3-websocket libgl1-mesa-dri xdotool
)

install_packages() {
    local package missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]} > 0)) || return 0
    echo "Installing: ${missing[*]}"
    local as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

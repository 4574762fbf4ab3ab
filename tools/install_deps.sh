#!/usr/bin/env bash
# Installs the Debian 12 packages Gemwright builds, tests and runs with, when any is missing.
# Sourced by run.sh and test.sh; uses sudo when not run as root.
set -euo pipefail

gemwright_packages=(
    cmake g++ make ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    xvfb xauth x11-utils imagemagick libxcb1-dev
    fonts-wine fonts-dejavu-core
    clang-format shellcheck
    clang-14 libclang-rt-14-dev
    dpkg-dev lintian desktop-file-utils appstream man-db
    qemu-user wine wine64
    g++-aarch64-linux-gnu libc6-dev-arm64-cross
    g++-i686-linux-gnu libc6-dev-i386-cross
    g++-s390x-linux-gnu libc6-dev-s390x-cross
    g++-powerpc64le-linux-gnu libc6-dev-ppc64el-cross
    g++-riscv64-linux-gnu libc6-dev-riscv64-cross
    g++-mingw-w64-x86-64-posix
)

gemwright_missing=()
for package in "${gemwright_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        gemwright_missing+=("$package")
    fi
done

if ((${#gemwright_missing[@]} > 0)); then
    echo "Installing: ${gemwright_missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        as_root=()
    else
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${gemwright_missing[@]}"
fi

#!/usr/bin/env bash
# cross_googletest TRIPLE ROOT [CMAKE_OPTION...]: GoogleTest for the toolchain
# cmake/TRIPLE.cmake, built from Debian's sources in /usr/src/googletest once into
# ROOT/googletest/TRIPLE/install, whose GTestConfig.cmake folder it prints. Callers building for
# the same toolchain side by side wait for each other. GEMWRIGHT_JOBS (default nproc) jobs.
cross_googletest() {
    local triple=$1 root=$2
    shift 2
    local prefix=$root/googletest/$triple/install
    local source
    source=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
    mkdir -p "$root"
    (
        flock 9
        if [[ ! -f $prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
            cmake -S /usr/src/googletest -B "$root/googletest/$triple/build" -G Ninja \
                -DCMAKE_TOOLCHAIN_FILE="$source/cmake/$triple.cmake" -DCMAKE_BUILD_TYPE=Release \
                -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
            cmake --build "$root/googletest/$triple/build" -j"${GEMWRIGHT_JOBS:-$(nproc)}" >&2
            cmake --install "$root/googletest/$triple/build" >&2
        fi
    ) 9>"$root/googletest-$triple.lock"
    echo "$prefix/lib/cmake/GTest"
}

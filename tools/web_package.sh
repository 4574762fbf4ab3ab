#!/usr/bin/env bash
# The web download, sourced by tools/release.sh and tools/test_web.sh:
#   web_folder APP QT FOLDER  the page as a static web host serves it: index.html, the program
#                             (.js, .wasm, .data with the window's Tahoma), Qt's loader, the
#                             icon, the licences, Qt's notices and a read-me
#   web_sizes FOLDER          the page's download as it is, with gzip -9 and with Brotli -q 11
# APP is the web preset's app folder, QT the prefix tools/build_qt.sh wasm printed. The zip is
# folder_zip's, from tools/windows_package.sh.

# shellcheck source=tools/windows_package.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows_package.sh"

# What the browser downloads when it opens the page.
web_page_files=(index.html qtloader.js gemwright.js gemwright.wasm gemwright.data gemwright.png)

web_folder() {
    local app=$1 qt=$2 folder=$3 file
    rm -rf "$folder"
    mkdir -p "$folder"
    for file in "${web_page_files[@]}"; do
        cp "$app/$file" "$folder/"
    done
    cp "$gemwright_source/LICENSE" "$folder/LICENSE.txt"
    cp "$qt/notices/LGPL-3.0-only.txt" "$folder/LGPL-3.0.txt"
    cp "$qt/notices/GPL-3.0-only.txt" "$folder/GPL-3.0.txt"
    cp "$qt/notices/THIRD-PARTY-NOTICES.txt" "$folder/THIRD-PARTY-NOTICES.txt"
    qt_readme "$gemwright_source/app/web/web-readme.txt.in" "$qt" \
        -e "s|@EMSCRIPTEN_VERSION@|$(dpkg-query -W -f='${Version}' emscripten)|g" \
        >"$folder/README.txt"
}

web_sizes() {
    local folder=$1 file raw=0 gz=0 br=0 size
    for file in "${web_page_files[@]}"; do
        size=$(stat -c %s "$folder/$file")
        raw=$((raw + size))
        gz=$((gz + $(gzip -9 -c "$folder/$file" | wc -c)))
        br=$((br + $(brotli -q 11 -c "$folder/$file" | wc -c)))
    done
    echo "the page's download: $raw bytes as it is, $gz with gzip -9, $br with Brotli -q 11"
}

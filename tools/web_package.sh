#!/usr/bin/env bash
# The web download, sourced by tools/release.sh:
#   web_folder SITE FOLDER  the page as a static web host serves it: every file of the page
#                           preset's site (build/page/web/site), the licence and a read-me
#   web_sizes FOLDER        the page's download as it is, with gzip -9 and with Brotli -q 11
# The zip is folder_zip's, from tools/windows_package.sh.

# shellcheck source=tools/windows_package.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows_package.sh"

# What the browser downloads: every file of the site, which the service worker caches whole.
web_page_files() {
    (cd "$1" && find . -maxdepth 1 -type f ! -name LICENSE.txt ! -name README.txt -printf '%f\n' |
        LC_ALL=C sort)
}

web_folder() {
    local site=$1 folder=$2
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$site"/* "$folder/"
    cp "$gemwright_source/LICENSE" "$folder/LICENSE.txt"
    sed -e "s|@VERSION@|$(gemwright_version)|g" \
        -e "s|@EMSCRIPTEN_VERSION@|$(dpkg-query -W -f='${Version}' emscripten)|g" \
        "$gemwright_source/app/web/web-readme.txt.in" >"$folder/README.txt"
}

web_sizes() {
    local folder=$1 file raw=0 gz=0 br=0 size
    while read -r file; do
        size=$(stat -c %s "$folder/$file")
        raw=$((raw + size))
        gz=$((gz + $(gzip -9 -c "$folder/$file" | wc -c)))
        br=$((br + $(brotli -q 11 -c "$folder/$file" | wc -c)))
    done < <(web_page_files "$folder")
    echo "the page's download: $raw bytes as it is, $gz with gzip -9, $br with Brotli -q 11"
}

#!/usr/bin/env bash
# The downloads of a release, into dist/ with their SHA-256 sums in dist/SHA256SUMS:
#   gemwright_<version>_amd64.deb                the Debian 12 package (the release preset)
#   gemwright-<version>-windows-x86_64.zip       the portable Windows folder
#   gemwright-<version>-setup.exe                the Windows installer (NSIS)
#   gemwright-<version>-web.zip                  the page (the page preset), for any static web host
# Installs what is missing, and builds Qt for Windows first where this machine has none yet
# (tools/build_qt.sh, once: about 20 processor-minutes).
#
# Every checkout of a commit gives the same bytes (tools/check_reproducible.sh checks it): every
# time written into the downloads is SOURCE_DATE_EPOCH, by default the commit's, and each program
# is built anew, so that no resource compiled at another commit's time stays in.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
# The .deb's ar members take their modes from the files CPack writes, so from the umask.
umask 0022

# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
install_packages "${gemwright_run_packages[@]}" "${gemwright_windows_packages[@]}" \
    "${gemwright_web_packages[@]}"
# shellcheck source=tools/web_package.sh
source tools/web_package.sh

version=$(gemwright_version)
dist=dist
rm -rf "$dist"
mkdir -p "$dist"

echo "== the Debian package"
cmake --preset release
cmake --build --preset release --clean-first
(cd build/release && cpack -G DEB)
cp "build/release/gemwright_${version}_amd64.deb" "$dist/"

echo "== the Windows program"
qt=$(bash tools/build_qt.sh windows | tail -n 1)
cmake --preset windows
cmake --build --preset windows --clean-first
folder=build/windows/gemwright-$version-windows-x86_64
windows_folder build/windows/gemwright.exe "$qt" "$folder"
folder_zip "$folder" "$dist/gemwright-$version-windows-x86_64.zip"
windows_installer "$folder" "$dist/gemwright-$version-setup.exe"

echo "== the web page"
cmake --preset page
cmake --build --preset page --clean-first
folder=build/page/gemwright-$version-web
web_folder build/page/web/site "$folder"
folder_zip "$folder" "$dist/gemwright-$version-web.zip"
web_sizes "$folder"

(cd "$dist" && sha256sum -- *.deb *.zip *.exe >SHA256SUMS)
echo "== $dist:"
ls -l "$dist"
cat "$dist/SHA256SUMS"

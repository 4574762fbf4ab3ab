#!/usr/bin/env bash
# Builds Qt for Windows from Debian's own qt6-base source package, the same Qt (6.4.2) the
# Linux build uses, once per machine: into a cache folder outside the checkout,
# ${GEMWRIGHT_CACHE:-~/.cache/gemwright}/qt-<version>-<triple>. A second run finds it there and
# does nothing. The last line printed is the Qt's folder.
#
# Usage: build_qt.sh windows [--is-built]
#   windows  x86_64-w64-mingw32: shared libraries (Qt is LGPL), release, built with mingw-w64's
#            GCC against the host tools of Debian's qt6-base-dev-tools.
#   --is-built  builds nothing: succeeds when the cache holds this Qt, built with these options.
#
# The source is fetched with apt-get source through a private sources list and state folder, so
# the machine's apt configuration stays as it is; apt checks the Release file's signature with
# Debian's archive keyring and the files' checksums against the Sources index it signs, and
# dpkg-source checks the tarballs against the .dsc. (The .dsc's own signature is its uploader's,
# whose key is not in the archive keyring: dpkg-source says it cannot check that one.) Only what
# the program and its tests use is configured.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

target=${1:-}
only_ask=${2:-}

# The widgets, dialogs and text formats the window and its suites never use. (mainwindow and
# filesystemmodel stay: Widgets' removed_api.cpp needs the one, and forwarding headers that any
# precompiled <QtWidgets> includes need the other. The windowsvista style includes QInputDialog's
# header whatever the features say, so the input dialog stays too.)
unused_features=(
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-mdiarea
    -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-colordialog -no-feature-filedialog
    -no-feature-fontdialog -no-feature-fontcombobox -no-feature-wizard
    -no-feature-progressdialog -no-feature-errormessage -no-feature-splashscreen
    -no-feature-columnview -no-feature-undoview -no-feature-treewidget -no-feature-tablewidget
    -no-feature-datawidgetmapper -no-feature-keysequenceedit -no-feature-lcdnumber
    -no-feature-dial -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-style-stylesheet -no-feature-fscompleter
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-movie
    -no-feature-sessionmanager -no-feature-systemtrayicon
)

case $target in
windows)
    triple=x86_64-w64-mingw32
    toolchain=$repo/cmake/x86_64-w64-mingw32.cmake
    # A first build's processor time on this project's machines, for the message below.
    build_minutes=20
    # Core, Gui, Widgets and Test with the windows platform, the windowsvista style and the JPEG
    # plugin, built for size: the window's drawing is the only Qt code on a user's path, and the
    # DLLs are most of the downloads. Every widget, dialog and text format the window does not use
    # is left out. Debian's source leaves out the Wintab header, so tablets are off from the
    # start. Direct2D stays on: without it Qt 6.4.2's Gui
    # leaves out the DirectWrite font database that the windows platform plugin still calls, and
    # the plugin does not link. Direct2D 1.1 gates only the direct2d platform plugin, which nothing
    # ships or loads: leaving it out saves about 7% of the build.
    configure_options=(
        -xplatform win32-g++ -release -shared -optimize-size
        -no-opengl -no-dbus -no-icu
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
        -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
        -no-feature-xml -no-feature-tabletevent -no-feature-gif -no-feature-ico
        -no-feature-direct2d1_1
        "${unused_features[@]}"
    )
    notice_plugins=(src/plugins/platforms/windows src/plugins/styles src/plugins/imageformats)
    # What the downloads ship of this Qt: the DLLs and plugins of tools/windows_package.sh.
    shipped_files() {
        printf '%s\n' bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
            plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll \
            plugins/imageformats/qjpeg.dll
    }
    ;;
*)
    echo "usage: build_qt.sh windows [--is-built]" >&2
    exit 2
    ;;
esac

# The Qt of the Linux build, whose host tools (moc, rcc, uic) the cross build runs.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${version%%+*}
cache=${GEMWRIGHT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gemwright}
prefix=$cache/qt-$qt_version-$triple
source_dir=$cache/src/qt6-base-$version
notices=$prefix/notices

# Qt's licence and the notices of the third-party code built into the libraries and plugins
# the program ships (not Qt Test), into <prefix>/notices for the downloads, and the source
# package's version into <prefix>/.gemwright-source.
write_notices() {
    echo "$version" >"$prefix/.gemwright-source"
    mkdir -p "$notices"
    cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$notices/"
    python3 "$repo/tools/qt_notices.py" "$source_dir" "$notices/THIRD-PARTY-NOTICES.txt" \
        src/corelib src/gui src/widgets "${notice_plugins[@]}" \
        src/3rdparty/{zlib,libpng,libjpeg,pcre2} \
        src/3rdparty/{harfbuzz-ng,freetype,md4c,double-conversion,tinycbor,easing,sha1,sha3} \
        src/3rdparty/{blake2,rfc6234,md5,icc,pixman}
}

build=$cache/build/qt-$qt_version-$triple

# The same bits from every build of the same source: the source and build folders are named by
# fixed names wherever a path would be compiled in, the resources' times are the source package's
# last changelog entry, and the Windows linker writes no time stamp into the DLLs' headers.
path_maps="-ffile-prefix-map=$source_dir=/qt-source -ffile-prefix-map=$build=/qt-build"
reproducible_options=(-DCMAKE_C_FLAGS="$path_maps" -DCMAKE_CXX_FLAGS="$path_maps")
for kind in SHARED MODULE EXE; do
    reproducible_options+=("-DCMAKE_${kind}_LINKER_FLAGS=-Wl,--no-insert-timestamp")
done

# The SHA-256 of the files the downloads ship, recorded in the checkout by the first build: every
# later build, on any machine, must give the same bits, and a cached one must still hold them.
# GEMWRIGHT_QT_RECORD=1 records them anew (after a deliberate change of Qt, its options or its
# compiler).
hashes=$repo/tools/qt-hashes/$(basename "$prefix").sha256
check_shipped_files() {
    local files
    mapfile -t files < <(shipped_files)
    if [[ ! -f $hashes || ${GEMWRIGHT_QT_RECORD:-} == 1 ]]; then
        mkdir -p "$(dirname "$hashes")"
        (cd "$prefix" && sha256sum -- "${files[@]}") >"$hashes"
        echo "recorded the SHA-256 of Qt's ${#files[@]} shipped files in ${hashes#"$repo"/}"
    elif (cd "$prefix" && sha256sum --quiet --strict -c "$hashes"); then
        echo "Qt's ${#files[@]} shipped files are the recorded bits (${hashes#"$repo"/})"
    else
        echo "Qt's files listed above as FAILED differ from ${hashes#"$repo"/}: this Qt is not" \
            "the recorded build" >&2
        return 1
    fi
}

# A Qt built with other options than these is built again. (.gemwright-complete holds the
# configure options alone: the downloads' read-mes quote it, and paths of this machine's have no
# place there.)
is_built() {
    [[ -f $prefix/.gemwright-complete ]] &&
        [[ $(cat "$prefix/.gemwright-complete") == "$(printf '%s\n' "${configure_options[@]}")" ]] &&
        [[ $(cat "$prefix/.gemwright-reproducible" 2>/dev/null) == \
            "$(printf '%s\n' "${reproducible_options[@]}")" ]]
}
if [[ $only_ask == --is-built ]]; then
    is_built
    exit
fi
if is_built; then
    echo "Qt $qt_version for $triple is already built"
    if [[ ! -f $notices/THIRD-PARTY-NOTICES.txt || ! -f $prefix/.gemwright-source ]]; then
        write_notices
    fi
    check_shipped_files
    echo "$prefix"
    exit 0
fi

# ---- The source, fetched and unpacked once. Two runs may start at once: the first to get here
# fetches, the other waits for it.
mkdir -p "$cache/src"
exec {source_lock}>"$cache/src/.lock"
flock "$source_lock"
if [[ ! -f $source_dir/.gemwright-unpacked ]]; then
    echo "== fetching qt6-base $version from Debian's sources"
    work=$cache/src/apt
    rm -rf "$work" "$source_dir"
    mkdir -p "$work/lists/partial" "$work/archives/partial"
    # The mirror and suite the machine installs qt6-base-dev from.
    read -r mirror suite < <(apt-cache policy qt6-base-dev |
        awk '/^ +[0-9]+ https?:\/\// { split($3, s, "/"); print $2, s[1]; exit }')
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
        >"$work/sources.list"
    apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache::Archives=$work/archives"
        -o "Debug::NoLocking=1")
    apt-get "${apt_private[@]}" update
    (cd "$work" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$version")
    dpkg-source -x "$work"/qt6-base_*.dsc "$source_dir"
    touch "$source_dir/.gemwright-unpacked"
fi
flock --unlock "$source_lock"

# ---- Configure, build and install.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
rm -rf "$build" "$prefix"
mkdir -p "$build"
start=$SECONDS
echo "== configuring Qt $qt_version for $triple (a first build takes about $build_minutes" \
    "processor-minutes: $((build_minutes / 2)) minutes or so on two cores)"
(cd "$build" && "$source_dir/configure" -prefix "$prefix" -qt-host-path /usr \
    "${configure_options[@]}" -nomake tests -nomake examples -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${reproducible_options[@]}" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
echo "== building (ninja shows its progress as [done/all])"
cmake --build "$build" --parallel
cmake --install "$build"
write_notices
printf '%s\n' "${reproducible_options[@]}" >"$prefix/.gemwright-reproducible"
printf '%s\n' "${configure_options[@]}" >"$prefix/.gemwright-complete"
echo "Qt $qt_version for $triple built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
check_shipped_files
# Everything a later build needs is installed; the build folder would keep most of a gigabyte.
rm -rf "$build"
echo "$prefix"

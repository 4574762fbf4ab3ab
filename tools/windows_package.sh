#!/usr/bin/env bash
# The Windows downloads, sourced by tools/release.sh and tools/test_windows.sh:
#   windows_folder EXE QT FOLDER      the portable folder: the program, the Qt DLLs and plugins it
#                                     loads and the compiler's run-time DLLs, stripped, with the
#                                     licences, Qt's notices and a read-me
#   folder_zip FOLDER ZIP             the folder zipped, under its own name (the web download too),
#                                     the same bytes from the same files (tools/zip_folder.py)
#   windows_installer FOLDER SETUP    the NSIS installer of the folder
# QT is the prefix tools/build_qt.sh windows printed.

gemwright_source=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
windows_triple=x86_64-w64-mingw32
# The run-time DLLs of mingw-w64's POSIX-thread GCC, which Qt's DLLs link against; the program
# itself links them in.
windows_runtime_dlls=(
    "/usr/lib/gcc/$windows_triple/12-posix/libstdc++-6.dll"
    "/usr/lib/gcc/$windows_triple/12-posix/libgcc_s_seh-1.dll"
    "/usr/$windows_triple/lib/libwinpthread-1.dll"
)
# What the program loads of Qt: the three libraries, the platform, the Windows look and the
# JPEG reader for the window's picture.
windows_qt_files=(
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll
    plugins/imageformats/qjpeg.dll
)

gemwright_version() {
    sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$gemwright_source/CMakeLists.txt" | head -n 1
}

# $1 a text file, $2 where it goes with Windows line ends.
windows_text() {
    sed 's/\r$//; s/$/\r/' "$1" >"$2"
}

windows_folder() {
    local exe=$1 qt=$2 folder=$3 file
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$exe" "$folder/gemwright.exe"
    local target
    for file in "${windows_qt_files[@]}"; do
        # The libraries beside the program, each plugin in its kind's folder beside it.
        target=${file#bin/}
        target=$folder/${target#plugins/}
        mkdir -p "$(dirname "$target")"
        cp "$qt/$file" "$target"
    done
    cp "${windows_runtime_dlls[@]}" "$folder/"
    # mingw-w64's strip writes a time stamp into each header it rewrites: SOURCE_DATE_EPOCH when
    # set, else the time of the strip. 0 is what the linkers wrote (--no-insert-timestamp), so
    # every copy of the folder has the same bytes.
    find "$folder" -name '*.exe' -o -name '*.dll' | while read -r file; do
        SOURCE_DATE_EPOCH=0 "$windows_triple-strip" --strip-unneeded "$file"
    done

    windows_text "$gemwright_source/LICENSE" "$folder/LICENSE.txt"
    windows_text "$qt/notices/LGPL-3.0-only.txt" "$folder/LGPL-3.0.txt"
    windows_text "$qt/notices/GPL-3.0-only.txt" "$folder/GPL-3.0.txt"
    windows_text "$qt/notices/THIRD-PARTY-NOTICES.txt" "$folder/THIRD-PARTY-NOTICES.txt"
    qt_readme "$gemwright_source/app/identity/windows-readme.txt.in" "$qt" >"$folder/README.tmp"
    windows_text "$folder/README.tmp" "$folder/README.txt"
    rm "$folder/README.tmp"
}

# $1 a read-me template, $2 Qt's prefix, then more sed arguments: the template with Gemwright's
# and Qt's versions, Qt's source package and its configure options filled in.
qt_readme() {
    local template=$1 qt=$2 configure
    shift 2
    configure=$(tr '\n' ' ' <"$qt/.gemwright-complete")
    sed -e "s|@VERSION@|$(gemwright_version)|g" -e "s|@QT_VERSION@|$(qt_version_of "$qt")|g" \
        -e "s|@QT_PACKAGE_VERSION@|$(cat "$qt/.gemwright-source")|g" \
        -e "s|@QT_CONFIGURE@|${configure% }|g" "$@" "$template"
}

# $1 Qt's prefix: its version from the folder's name (qt-<version>-<triple>).
qt_version_of() {
    local name
    name=$(basename "$1")
    name=${name#qt-}
    echo "${name%%-*}"
}

folder_zip() {
    python3 "$gemwright_source/tools/zip_folder.py" "$1" "$2"
}

windows_installer() {
    local folder setup lists file
    folder=$(realpath "$1")
    setup=$(realpath -m "$2")
    lists=$(mktemp -d)
    # Each file into its folder (SetOutPath makes the folder); when removing, the files, then
    # their folders deepest first.
    (cd "$folder" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort) >"$lists/dirs"
    (cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$lists/files"
    {
        while read -r file; do
            local dir=${file%/*}
            [[ $dir == "$file" ]] && dir="" || dir="\\${dir//\//\\}"
            echo "SetOutPath \"\$INSTDIR$dir\""
            echo "File \"$folder/$file\""
        done <"$lists/files"
        echo "SetOutPath \"\$INSTDIR\""
    } >"$lists/install.nsh"
    {
        while read -r file; do
            echo "Delete \"\$INSTDIR\\${file//\//\\}\""
        done <"$lists/files"
        LC_ALL=C sort -r "$lists/dirs" | while read -r file; do
            echo "RMDir \"\$INSTDIR\\${file//\//\\}\""
        done
    } >"$lists/remove.nsh"
    # The welcome and finish pages' picture is a file of the installer too, unpacked for its
    # pages, and so keeps a time as well.
    local picture=$lists/installer-welcome.bmp
    cp "$gemwright_source/app/identity/installer-welcome.bmp" "$picture"
    # The installer keeps each file's time and gives it to the installed copy: a release's are
    # its commit's, so the same folder gives the same installer whenever it was made.
    if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
        find "$folder" "$picture" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
    fi
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$(gemwright_version)" -DFOLDER="$folder" \
        -DICON="$gemwright_source/app/identity/gemwright.ico" -DWELCOME_PICTURE="$picture" \
        -DOUTFILE="$setup" \
        -DFILES="$lists/install.nsh" -DREMOVALS="$lists/remove.nsh" \
        "$gemwright_source/app/identity/gemwright.nsi"
    rm -rf "$lists"
}

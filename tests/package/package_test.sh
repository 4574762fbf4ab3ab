#!/usr/bin/env bash
# Packs a build directory into a .deb with CPack and checks it as Debian's tools and a new user
# would: lintian, desktop-file-validate and appstreamcli must find nothing to report; the package
# holds exactly its files with their modes; its control fields, changelog, metainfo and icons
# agree; its manual page renders without a warning; the unpacked program starts under Xvfb.
# Usage: package_test.sh CPACK BUILD_DIR SCREENSHOT_SCRIPT
set -euo pipefail
cpack=$1
build_dir=$2
screenshot_script=$3

# Tool messages in English and without terminal formatting, whatever the caller's locale.
export LC_ALL=C.UTF-8

app_id=org.gemwright.gemwright
version=1.0.0.0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "0 passed, 1 failed"
    exit 1
}

[[ -f $build_dir/CPackConfig.cmake ]] ||
    fail "$build_dir has no CPackConfig.cmake: cmake/Packaging.cmake is not included"

# The packages and CPack's staging tree go to the throwaway folder, not into the build directory.
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
shopt -s nullglob
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || fail "expected one .deb, found ${#debs[@]}"
deb=${debs[0]}
architecture=$(dpkg --print-architecture)
[[ $(basename "$deb") == "gemwright_${version}_${architecture}.deb" ]] ||
    fail "unexpected file name $(basename "$deb")"

# --- Debian's and the desktop's own checkers: any message at all is a finding.

# Lintian at its default level, errors and warnings. Run as root it warns about that on stderr;
# the line is about how it was started, not about the package.
lintian_status=0
lintian_report=$(lintian --fail-on error,warning "$deb" 2>"$work/lintian.err") || lintian_status=$?
[[ -z $lintian_report ]] || fail "lintian reports
$lintian_report"
lintian_errors=$(grep -v 'running with root privileges is not recommended' "$work/lintian.err" || true)
{ ((lintian_status == 0)) && [[ -z $lintian_errors ]]; } ||
    fail "lintian ended with status $lintian_status: $lintian_errors"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop_file=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

desktop_report=$(desktop-file-validate "$desktop_file" 2>&1) ||
    fail "desktop-file-validate failed: $desktop_report"
[[ -z $desktop_report ]] || fail "desktop-file-validate reports
$desktop_report"

# --pedantic, so hints and notes count as findings too; validate-tree adds that the launchable
# desktop entry is installed next to the metainfo.
check_appstream() {
    local report
    report=$(appstreamcli "$@" 2>&1) || fail "appstreamcli $* failed:
$report"
    ! grep -qE '^\s*[EWIP]: ' <<<"$report" || fail "appstreamcli $* reports
$report"
}
check_appstream validate --no-net --pedantic "$metainfo"
check_appstream validate-tree --no-net --pedantic "$root"

# --- The files: exactly these, owned by root, only the program executable.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 ~ /^-/ { print $1, $2, $NF }' <<<"$listing" | sort)
expected_files=$(
    sort <<EOF
-rwxr-xr-x root/root ./usr/bin/gemwright
-rw-r--r-- root/root ./usr/share/applications/$app_id.desktop
-rw-r--r-- root/root ./usr/share/doc/gemwright/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/gemwright/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/gemwright.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/gemwright.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/gemwright.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/gemwright.png
-rw-r--r-- root/root ./usr/share/man/man1/gemwright.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/$app_id.metainfo.xml
EOF
)
[[ $files == "$expected_files" ]] || fail "the package holds
$files
expected
$expected_files"
# Every folder readable and searchable by all, writable by root alone.
odd_folders=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $NF }' <<<"$listing")
[[ -z $odd_folders ]] || fail "folders with other modes than rwxr-xr-x:
$odd_folders"

# The program finds its libraries where the system keeps them, through no search path of its own.
runpath=$(readelf -d "$root/usr/bin/gemwright" | grep -E '\((RPATH|RUNPATH)\)' || true)
[[ -z $runpath ]] || fail "the program carries a library search path: $runpath"

# Each icon has the size its folder names.
for size in 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/gemwright.png
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] ||
        fail "the icon in ${size}x${size} is $(identify -format '%wx%h' "$icon") pixels"
done

# The menu entry starts the program with its icon and is listed once, under Utility.
{ grep -qx 'Exec=gemwright' "$desktop_file" && grep -qx 'Icon=gemwright' "$desktop_file"; } ||
    fail "the desktop entry does not start gemwright with its icon"
grep -qx 'Categories=Utility;Calculator;' "$desktop_file" ||
    fail "the desktop entry's categories are $(grep '^Categories=' "$desktop_file")"
grep -q '^Keywords=.' "$desktop_file" || fail "the desktop entry has no keywords"

# The metainfo is named after its id and carries this version's release.
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "the metainfo has no dated release $version"

# --- The control fields and the documents.
field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local name=$1 expected=$2 actual
    actual=$(field "$name")
    [[ $actual == "$expected" ]] || fail "$name is '$actual', expected '$expected'"
}
check_field Package gemwright
check_field Version "$version"
check_field Architecture "$architecture"
check_field Section utils
check_field Priority optional
check_field Recommends qt6-wayland
[[ $(field Maintainer) =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>\ ]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ $(field Description | head -n 1) == "Demon Hunter jewelry socket calculator" ]] ||
    fail "the description's first line is '$(field Description | head -n 1)'"

depends=$(field Depends)
depends_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | sort)
repeated=$(uniq -d <<<"$depends_names")
[[ -z $repeated ]] || fail "Depends names $repeated more than once: $depends"
for package in fonts-wine libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    grep -qx "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
done
# Qt Core's entry comes from the version tag of the Qt the program is built with: 6.4 at least.
[[ $depends =~ (^|,\ )libqt6core6\ \(\>=\ 6\.([4-9]|[1-9][0-9])(\.[0-9]+)*[^\)]*\) ]] ||
    fail "Depends does not ask for libqt6core6 6.4 or later: $depends"

# The changelog's latest entry is this version; the copyright file is in Debian's machine format.
changelog_version=$(dpkg-parsechangelog -l "$root/usr/share/doc/gemwright/changelog.gz" -S Version)
[[ $changelog_version == "$version" ]] ||
    fail "the changelog's latest version is $changelog_version, the package's $version"
head -n 1 "$root/usr/share/doc/gemwright/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$root/usr/share/doc/gemwright/copyright" ||
    fail "the copyright file does not name the Expat (MIT) licence"

# --- The manual page renders without a warning from groff and tells what the program does, that
# it takes no options and keeps no files, and which font it needs.
manual=$root/usr/share/man/man1/gemwright.1.gz
man_warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 \
    >/dev/null) || fail "man could not format the manual page: $man_warnings"
[[ -z $man_warnings ]] || fail "formatting the manual page gives
$man_warnings"
rendered=$(MANWIDTH=80 man -l "$manual") || fail "man -l did not render the manual page"
# One line of text: words hyphenated at a line's end joined again, runs of blanks made one.
text=$(sed -z 's/\xe2\x80\x90\n *//g' <<<"$rendered" | tr -s ' \n' '  ')
for phrase in 'gemwright - work out which jewelry roll to give up for a socket' \
    'takes no options' 'keeps no files' 'Tahoma' 'fonts-wine'; do
    grep -qF "$phrase" <<<"$text" || fail "the rendered manual page lacks '$phrase':
$rendered"
done

# --- The unpacked program starts and shows its window.
picture=$work/window.png
report=$(bash "$screenshot_script" "$root/usr/bin/gemwright" "$picture") ||
    fail "the unpacked program did not show its window"
echo "$report"
grep -qx 'title: "Demon Hunter Gemwright"' <<<"$report" || fail "unexpected window title"
{ grep -qx 'width: 667' <<<"$report" && grep -qx 'height: 483' <<<"$report"; } ||
    fail "unexpected window size"

echo "Depends: $depends"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Packs a build directory into a .deb with CPack, unpacks it into a throwaway folder, checks that
# it holds exactly the program, the desktop entry and the icon, checks the control fields, and
# starts the unpacked program under Xvfb.
# Usage: package_test.sh CPACK BUILD_DIR SCREENSHOT_SCRIPT
set -euo pipefail
cpack=$1
build_dir=$2
screenshot_script=$3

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
[[ $(basename "$deb") == "gemwright_1.0.0.0_${architecture}.deb" ]] ||
    fail "unexpected file name $(basename "$deb")"

# Exactly the three files, owned by root, the program executable.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 ~ /^-/ { print $1, $2, $NF }' <<<"$listing" | sort)
expected_files=$(
    sort <<'EOF'
-rw-r--r-- root/root ./usr/share/applications/gemwright.desktop
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/gemwright.png
-rwxr-xr-x root/root ./usr/bin/gemwright
EOF
)
[[ $files == "$expected_files" ]] || fail "the package holds
$files
expected
$expected_files"

root=$work/root
dpkg-deb -x "$deb" "$root"
[[ $(identify -format '%wx%h' "$root/usr/share/icons/hicolor/64x64/apps/gemwright.png") == 64x64 ]] ||
    fail "the icon is not 64 x 64 pixels"
grep -qx 'Exec=gemwright' "$root/usr/share/applications/gemwright.desktop" &&
    grep -qx 'Icon=gemwright' "$root/usr/share/applications/gemwright.desktop" ||
    fail "the desktop entry does not start gemwright with its icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/gemwright.desktop" ||
        fail "the desktop entry does not validate"
fi

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local name=$1 expected=$2 actual
    actual=$(field "$name")
    [[ $actual == "$expected" ]] || fail "$name is '$actual', expected '$expected'"
}
check_field Package gemwright
check_field Version 1.0.0.0
check_field Architecture "$architecture"
check_field Section games
check_field Priority optional
check_field Recommends fonts-wine
[[ $(field Maintainer) =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>\ ]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ $(field Description | head -n 1) == "Demon Hunter jewelry socket calculator" ]] ||
    fail "the description's first line is '$(field Description | head -n 1)'"
depends=$(field Depends)
for qt_package in libqt6widgets6 libqt6gui6 libqt6core6; do
    # Qt 6.4 or later: the build's minimum.
    [[ $depends =~ (^|,\ )$qt_package\ \(\>=\ 6\.([4-9]|[1-9][0-9])(\.[0-9]+)*[^\)]*\) ]] ||
        fail "Depends does not ask for $qt_package 6.4 or later: $depends"
done

# The unpacked program starts and shows its window.
picture=$work/window.png
report=$(bash "$screenshot_script" "$root/usr/bin/gemwright" "$picture") ||
    fail "the unpacked program did not show its window"
echo "$report"
grep -qx 'title: "Demon Hunter Gemwright"' <<<"$report" || fail "unexpected window title"
grep -qx 'width: 667' <<<"$report" && grep -qx 'height: 483' <<<"$report" ||
    fail "unexpected window size"

echo "Depends: $depends"
echo "1 passed, 0 failed"

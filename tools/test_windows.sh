#!/usr/bin/env bash
# The Windows lane: the program and its window suites built against Qt for Windows
# (tools/build_qt.sh windows, which must have run), then proven under Wine on the X display in
# DISPLAY, with a window manager of its own (without one Wine waits on every window it maps):
#   - the program file's resources: the icon, the version 1.0.0.0 and the manifest;
#   - the window suites on Qt's windows platform;
#   - the portable folder, its zip and the installer, built as tools/release.sh builds them;
#   - the installer installs silently into a new Wine prefix; the installed program's window is
#     the reference picture (docs/window-windows.png) to the last pixel; the uninstaller leaves
#     no file and no registry key behind;
#   - in that prefix, installed for all users and then for the current user where the list of
#     installed programs' key is there and empty before: the uninstaller leaves it so;
#   - in another new prefix, in English and in German as the system's language: the installer's
#     and the uninstaller's pages clicked through, in that language, with every text unclipped,
#     the pictures of those that show nothing of this machine docs/installer-*.png to the last
#     pixel, and again nothing left behind (tools/installer_pages.sh).
# Everything goes to build/windows-test (the windows-test preset) and Wine prefixes of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

# shellcheck source=tools/windows_package.sh
source tools/windows_package.sh
# shellcheck source=tools/window_picture.sh
source tools/window_picture.sh
# shellcheck source=tools/installer_pages.sh
source tools/installer_pages.sh

build=$repo/build/windows-test
reference=$repo/docs/window-windows.png
title="Demon Hunter Gemwright"
export WINEPREFIX=$repo/build/windows-wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs .NET or a web view, and Wine would ask to download them.
# No menu builder: it would copy the Start menu entry into this machine's own desktop menus.
# No crash debugger: a program that crashes ends with its failure at once, where Wine's winedbg
# would keep the test's output open until CTest's timeout.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"

if [[ -z ${DISPLAY:-} ]]; then
    echo "the Windows lane needs an X display for Wine's windows" >&2
    exit 1
fi
qt=$(bash tools/build_qt.sh windows | tail -n 1)

openbox_pid=""
end_lane() {
    [[ -z $openbox_pid ]] || kill "$openbox_pid" 2>/dev/null || true
    wineserver --kill 2>/dev/null || true
}
trap end_lane EXIT
trap 'exit 143' TERM INT

# ---- Build.
begin=$SECONDS
cmake --preset windows-test
cmake --build --preset windows-test
exe=$build/gemwright.exe
echo "built after $((SECONDS - begin)) s"

# ---- The resources: type 14 is the icon group, 16 the version record, 24 the manifest.
check_resources() {
    local listing
    listing=$(wrestool -l "$exe")
    echo "$listing"
    grep -q -- '--type=14 ' <<<"$listing"
    grep -q -- '--type=16 ' <<<"$listing"
    grep -q -- '--type=24 ' <<<"$listing"
    wrestool -x --raw --type=16 "$exe" | python3 -c '
import struct, sys
record = sys.stdin.buffer.read()
# VS_FIXEDFILEINFO starts with its signature; file and product version follow the struct version.
start = record.index(struct.pack("<I", 0xFEEF04BD))
file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", record, start + 8)
parts = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
print("file version %d.%d.%d.%d, product version %d.%d.%d.%d"
      % (parts(file_ms, file_ls) + parts(product_ms, product_ls)))
sys.exit(0 if parts(file_ms, file_ls) == parts(product_ms, product_ls) == (1, 0, 0, 0) else 1)'
    local manifest headers
    manifest=$(wrestool -x --raw --type=24 "$exe")
    grep -q '<assembly' <<<"$manifest"
    # A GUI program: subsystem 2, no console window.
    headers=$("$windows_triple-objdump" -p "$exe")
    grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers"
    echo "resources: icon, version 1.0.0.0, manifest; Windows GUI subsystem"
}

# ---- Wine with a window manager.
start_wine_prefix() {
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        local start=$SECONDS
        wineboot --init
        wineserver --wait
        # A new prefix's registry settles only at its next start (Wine drops a NetworkCards key
        # then); started once here, the prefix is what every later start leaves it.
        wineboot --restart
        wineserver --wait
        echo "Wine's first start (a new prefix) took $((SECONDS - start)) s"
    fi
}

start_wine() {
    start_wine_prefix
    openbox --sm-disable >/dev/null 2>&1 &
    openbox_pid=$!
}

# The Qt DLLs for the test programs, which have no folder of their own.
run_window_suites() {
    local path
    path="$(winepath -w "$qt/bin");$(winepath -w "$(dirname "${windows_runtime_dlls[0]}")")"
    path+=";$(winepath -w "$(dirname "${windows_runtime_dlls[2]}")")"
    # The soak repeats its seed with fewer actions, as under the sanitizers: Wine is slower.
    WINEPATH=$path QT_QPA_PLATFORM=windows GEMWRIGHT_SOAK_ACTIONS=5000 ctest --test-dir "$build" -L ui --output-on-failure
}

# What a Wine prefix holds: every file under drive_c and every registry key, for before and after.
# The uninstaller runs from a copy of itself in a folder of the temporary folder; Windows deletes
# the copy at the next start, and the empty folder is Windows' own to clear with the rest of the
# temporary files. That folder alone is not counted.
prefix_contents() {
    (cd "$WINEPREFIX/drive_c" && find . | grep -Ev '^\./users/[^/]+/Temp/~nsu[^/]*\.tmp$' |
        LC_ALL=C sort)
    wineserver --wait
    cat "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" | grep '^\[' | sed 's/\] [0-9]*$/]/' |
        LC_ALL=C sort
}

# read_uninstall_key [REGISTRY]: the uninstall key's values, one a line as Wine's `reg query`
# lists them (NAME, type, value), read from the prefix's REGISTRY file: user.reg (HKCU, the
# default) or system.reg (HKLM), which Wine's server writes whole when it ends. Once, on a full
# machine, a run of `wine reg query` printed nothing at all, neither a value nor an error, and
# 300 runs beside a loaded test command never did so again; the file has no such moment.
read_uninstall_key() {
    wineserver --wait
    python3 - "$WINEPREFIX/${1:-user.reg}" <<'EOF'
import re
import sys

section = r"[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gemwright]"
escapes = {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "t": "\t", "0": "\0"}


def unescaped(text):
    """A string as user.reg writes it: backslash escapes, \\x for other characters."""
    out, at = [], 0
    while at < len(text):
        if text[at] != "\\":
            out.append(text[at])
            at += 1
        elif text[at + 1] == "x":
            digits = re.match(r"[0-9a-fA-F]{1,4}", text[at + 2:]).group()
            out.append(chr(int(digits, 16)))
            at += 2 + len(digits)
        else:
            out.append(escapes[text[at + 1]])
            at += 2
    return "".join(out)


inside = False
with open(sys.argv[1], encoding="utf-8") as registry:
    for line in registry:
        line = line.rstrip("\n")
        if line.startswith("["):
            inside = line.rsplit(" ", 1)[0] == section
            continue
        value = re.fullmatch(r'"((?:[^"\\]|\\.)*)"=(.*)', line) if inside else None
        if not value:
            continue
        name, data = unescaped(value.group(1)), value.group(2)
        if data.startswith('"'):
            print(f"    {name}    REG_SZ    {unescaped(data[1:-1])}")
        elif data.startswith("dword:"):
            print(f"    {name}    REG_DWORD    {int(data[6:], 16):#x}")
        else:
            print(f"    {name}    {data}")
EOF
}

check_install_and_uninstall() {
    local dist=$build/dist folder before after install_dir picture=$build/window-installed.png
    folder=$dist/gemwright-$(gemwright_version)-windows-x86_64
    windows_folder "$exe" "$qt" "$folder"
    folder_zip "$folder" "$folder.zip"
    windows_installer "$folder" "$dist/gemwright-$(gemwright_version)-setup.exe"

    # A Windows of its own, new every run, so nothing of an earlier run is counted.
    local WINEPREFIX=$build/wine-install
    rm -rf "$WINEPREFIX"
    start_wine_prefix
    before=$(prefix_contents)
    wine "$dist/gemwright-$(gemwright_version)-setup.exe" /S
    wineserver --wait
    local listing
    listing=$(read_uninstall_key)
    install_dir=$(awk '$1 == "InstallLocation" { sub(/.*REG_SZ[ \t]+/, ""); print }' <<<"$listing")
    echo "installed into $install_dir"
    local unix_dir
    unix_dir=$(winepath -u "$install_dir")
    diff <(cd "$folder" && find . -type f | LC_ALL=C sort) \
        <(cd "$unix_dir" && find . -type f ! -name uninstall.exe | LC_ALL=C sort)
    local value
    for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString \
        QuietUninstallString EstimatedSize; do
        if ! awk -v name="$value" '$1 == name { print; found = 1 } END { exit !found }' \
            <<<"$listing"; then
            printf 'the uninstall key has no %s; it holds:\n%s\n' "$value" "$listing" >&2
            return 1
        fi
    done
    local shortcut
    shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Gemwright.lnk')
    [[ -n $shortcut ]] && echo "Start menu: ${shortcut#"$WINEPREFIX/"}"

    # The window is active, so its caret blinks (Wine 8 keeps blinking whatever the prefix's
    # CursorBlinkRate says); the reference shows it.
    wine "$unix_dir/gemwright.exe" &
    local pid=$! same=yes
    photograph_window_as "$pid" "$title" "$picture" "$reference" || same=no
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wineserver --wait
    if [[ $same == no ]]; then
        local differing
        differing=$(compare -metric AE "$reference" "$picture" "$build/window-difference.png" 2>&1) ||
            true
        echo "the installed program's window differs from $reference in $differing pixels" \
            "(the picture: $picture, the difference: $build/window-difference.png)" >&2
        return 1
    fi
    echo "the installed program shows the window of $reference to the last pixel"

    wine "$unix_dir/uninstall.exe" /S
    wineserver --wait
    # The uninstaller runs from a copy in the temporary folder, which it leaves for Windows to
    # delete at the next start: a restart of the prefix does that.
    wineboot --restart
    wineserver --wait
    after=$(prefix_contents)
    if ! diff <(echo "$before") <(echo "$after"); then
        echo "the uninstaller left the files and keys above behind" >&2
        return 1
    fi
    echo "the uninstaller left no file and no registry key behind"
    ls -l "$dist"
}

# registry_tree REGISTRY KEY: KEY and every key under it that the prefix's REGISTRY file (user.reg
# or system.reg) holds, each as "[name]" (one backslash, the case as written) followed by its
# values as the file writes them; nothing when KEY is not there.
registry_tree() {
    wineserver --wait
    sed '/^\[/ { s/\\\\/\\/g; s/\] [0-9]*$/]/; }' "$WINEPREFIX/$1" | KEY=$2 awk '
        BEGIN { key = "[" tolower(ENVIRON["KEY"]) }
        /^\[/ { name = tolower($0); inside = name == key "]" || index(name, key "\\") == 1 }
        inside && NF && !/^#/'
}

# The list of installed programs' key is Windows' own in HKLM, and in HKCU the first per-user
# program's: the uninstaller must leave it as the install found it, even empty, and the folder
# of a user's programs too. (Where the install made them, the uninstaller removes them:
# check_install_and_uninstall's new prefix has neither for its user.) For each install mode, in
# the prefix check_install_and_uninstall left as it found it: the key there and empty before the
# install (for the current user, the folder too), a silent install, the uninstaller run as the
# key's QuietUninstallString runs it, and then the key still there and empty, and nothing else of
# the prefix changed.
check_uninstall_keeps_programs_key() {
    local setup=$1 programs='Software\Microsoft\Windows\CurrentVersion\Uninstall'
    local WINEPREFIX=$build/wine-install mode registry root before after keys listing install_dir
    local quiet expected local_app_data
    for mode in AllUsers CurrentUser; do
        if [[ $mode == AllUsers ]]; then
            registry=system.reg root=HKLM
        else
            registry=user.reg root=HKCU
        fi
        echo "== /$mode with $root\\$programs there and empty"
        # Wine's `reg add` gives a new key an empty default value: deleted, the key is empty.
        wine reg add "$root\\$programs" /f >/dev/null &&
            wine reg delete "$root\\$programs" /ve /f >/dev/null && wineserver --wait || return 1
        if [[ $mode == CurrentUser ]]; then
            local_app_data=$(wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r') || return 1
            local_app_data=$(winepath -u "$local_app_data") || return 1
            [[ -d $local_app_data ]] || {
                echo "no folder $local_app_data for %LOCALAPPDATA%" >&2
                return 1
            }
            mkdir -p "$local_app_data/Programs"
        fi
        keys=$(registry_tree "$registry" "$programs") || return 1
        if [[ $keys != "[$programs]" ]]; then
            printf 'before the install, %s\\%s is not there and empty: %s\n' "$root" "$programs" \
                "${keys:-not there}" >&2
            return 1
        fi
        before=$(prefix_contents) || return 1
        wine "$setup" /S "/$mode" && wineserver --wait || return 1
        keys=$(registry_tree "$registry" "$programs") || return 1
        if ! grep -Fxq "[$programs\\Gemwright]" <<<"$keys"; then
            printf 'the install wrote no %s\\%s\\Gemwright; the keys there:\n%s\n' "$root" \
                "$programs" "$keys" >&2
            return 1
        fi
        listing=$(read_uninstall_key "$registry") || return 1
        install_dir=$(awk '$1 == "InstallLocation" { sub(/.*REG_SZ[ \t]+/, ""); print }' \
            <<<"$listing")
        quiet=$(awk '$1 == "QuietUninstallString" { sub(/.*REG_SZ[ \t]+/, ""); print }' \
            <<<"$listing")
        expected="\"$install_dir\\uninstall.exe\" /$mode /S"
        if [[ -z $install_dir || $quiet != "$expected" ]]; then
            printf 'the QuietUninstallString is %s, not %s\n' "$quiet" "$expected" >&2
            return 1
        fi
        echo "installed into $install_dir"
        wine "$(winepath -u "$install_dir")/uninstall.exe" "/$mode" /S && wineserver --wait &&
            wineboot --restart && wineserver --wait || return 1
        keys=$(registry_tree "$registry" "$programs") || return 1
        if [[ $keys != "[$programs]" ]]; then
            printf 'after the uninstall, %s\\%s is not there and empty: %s\n' "$root" "$programs" \
                "${keys:-not there}" >&2
            return 1
        fi
        after=$(prefix_contents) || return 1
        if ! diff <(echo "$before") <(echo "$after"); then
            echo "the uninstaller of the /$mode install changed the files and keys above" >&2
            return 1
        fi
        echo "the uninstaller left $root\\$programs there and empty, and nothing else changed"
    done
}

check_resources
start_wine
run_window_suites
check_install_and_uninstall
check_uninstall_keeps_programs_key "$build/dist/gemwright-$(gemwright_version)-setup.exe"
check_installer_pages "$build/dist/gemwright-$(gemwright_version)-setup.exe" "$build/installer-pages"
echo "Windows lane passed after $((SECONDS - begin)) s"

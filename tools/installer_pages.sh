#!/usr/bin/env bash
# Sourced by tools/test_windows.sh: the installer's and the uninstaller's pages under Wine in
# English and in German, clicked through as a user would (tools/installer_pages.cpp), each page's
# texts measured unclipped (tools/page_texts.cpp) and its picture taken:
#   check_installer_pages SETUP FOLDER
#       builds the two into FOLDER, then in a Wine prefix of its own (FOLDER/wine): first that the
#       measuring sees a clipped text (tools/clipped_pages.nsi), then for each language: the
#       system's language set, an install for the current user through every page, an uninstall
#       through its pages, and nothing left behind. The pictures go to FOLDER/pictures; those of
#       pages that show nothing of this machine must be docs/installer-<page>-<language>.png to
#       the last pixel.
# Needs from test_windows.sh: start_wine_prefix, prefix_contents and read_uninstall_key, and
# tools/window_picture.sh's photograph_window and photograph_window_as.

installer_pages_source=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")

# Each language: the Linux locale Wine takes the system's language from, and the window titles
# that show the installer and the uninstaller chose it (NSIS's own captions).
installer_languages=(en de)
declare -A installer_locale=([en]=en_US.UTF-8 [de]=de_DE.UTF-8)
declare -A installer_title=([en]="Gemwright Setup" [de]="Installation von Gemwright")
declare -A uninstaller_title=([en]="Gemwright Uninstall" [de]="Deinstallation von Gemwright")

# The pages in order, NAME:KIND as installer_pages.exe reads them; the progress page between the
# folder and the finish page passes by itself.
installer_page_list=welcome:picture,licence:plain,mode:plain,folder:plain,progress:progress
installer_page_list+=,finish:picture
uninstaller_page_list=uninstall-confirm:plain,uninstall-done:progress
# These show the user's folder (with the user's name) or the disk's free space, so their pictures
# differ from machine to machine and are not compared.
installer_pages_uncompared=" folder uninstall-confirm "

# build_page_walker FOLDER: installer_pages.exe and page_texts.dll, side by side in FOLDER.
build_page_walker() {
    local folder=$1 tools=$installer_pages_source/tools
    local flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wold-style-cast -Werror -static)
    mkdir -p "$folder"
    # mingw-w64's GCC, as for the program. Linked statically, so neither needs the compiler's
    # run-time DLLs on Wine's path.
    x86_64-w64-mingw32-g++ "${flags[@]}" -municode "$tools/installer_pages.cpp" -luser32 \
        -o "$folder/installer_pages.exe" &&
        x86_64-w64-mingw32-g++ "${flags[@]}" -shared "$tools/page_texts.cpp" -luser32 -lgdi32 \
            -o "$folder/page_texts.dll"
}

# walk_pages WALKER_FOLDER PICTURES LANGUAGE TITLE PAGES PROGRAM [ARGUMENT...]: runs PROGRAM
# through PAGES in LANGUAGE; each page's picture goes to PICTURES/installer-<page>-<language>.png.
# Fails when a page is not the one expected, a text is clipped, a window's title is not TITLE, or
# a compared picture differs from its docs/ copy.
walk_pages() {
    local walker=$1 pictures=$2 language=$3 expected_title=$4 pages=$5
    shift 5
    local handshake status=0 number=1 name title picture reference
    handshake=$(mktemp -d "$pictures/handshake-XXXXXX")
    # LANGUAGE would take precedence over LC_ALL for programs that read it; Wine must see LC_ALL.
    env -u LANGUAGE LC_ALL="${installer_locale[$language]}" \
        wine "$walker/installer_pages.exe" "$(winepath -w "$handshake")" "$pages" "$@" &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if [[ ! -f $handshake/$number.page ]]; then
            sleep 0.1
            continue
        fi
        IFS=$'\t' read -r name title <"$handshake/$number.page"
        # NSIS adds a page's subcaption to the title: a space on MUI's pages.
        if [[ ${title% } != "$expected_title" ]]; then
            echo "the $name page's window is titled \"$title\", not \"$expected_title\"" >&2
            status=1
        fi
        picture=$pictures/installer-$name-$language.png
        reference=$installer_pages_source/docs/installer-$name-$language.png
        if [[ $installer_pages_uncompared == *" $name "* ]]; then
            photograph_window "$pid" "$title" "$picture" >/dev/null || status=1
        elif [[ ! -f $reference ]]; then
            photograph_window "$pid" "$title" "$picture" >/dev/null || status=1
            echo "no $reference to compare the $name page with (the picture: $picture)" >&2
            status=1
        elif photograph_window_as "$pid" "$title" "$picture" "$reference" >/dev/null; then
            echo "the $name page in $language is $reference to the last pixel"
        else
            local differing difference=${picture%.png}-difference.png
            differing=$(compare -metric AE "$reference" "$picture" "$difference" 2>&1) || true
            echo "the $name page in $language differs from $reference in $differing pixels" \
                "(the picture: $picture, the difference: $difference)" >&2
            status=1
        fi
        : >"$handshake/$number.shown"
        number=$((number + 1))
    done
    local walked=0
    wait "$pid" || walked=$?
    wineserver --wait
    rm -rf "$handshake"
    case $walked in
    0) ;;
    1) echo "texts on the pages above are clipped (CLIPPED)" >&2 ;;
    *) echo "the pages were not the ones expected (installer_pages exit status $walked)" >&2 ;;
    esac
    [[ $walked -eq 0 && $status -eq 0 ]]
}

# check_walker_sees_clipping WALKER_FOLDER: the installer of tools/clipped_pages.nsi walked, whose
# two too-long texts (one that wraps, one on one line) must both be reported, and nothing else.
check_walker_sees_clipping() {
    local walker=$1 setup=$1/clipped-pages.exe log=$1/clipped-pages.log handshake number=1
    local expected=2 walked=0 clipped
    echo "== a clipped text is seen"
    makensis -V2 -DOUTFILE="$setup" "$installer_pages_source/tools/clipped_pages.nsi" || return 1
    handshake=$(mktemp -d "$walker/handshake-XXXXXX")
    wine "$walker/installer_pages.exe" "$(winepath -w "$handshake")" \
        welcome:picture,progress:progress,finish:picture "$(winepath -w "$setup")" >"$log" &
    local pid=$!
    # No pictures: each page is let go as soon as it is announced.
    while kill -0 "$pid" 2>/dev/null; do
        if [[ -f $handshake/$number.page ]]; then
            : >"$handshake/$number.shown"
            number=$((number + 1))
        else
            sleep 0.1
        fi
    done
    wait "$pid" || walked=$?
    wineserver --wait
    rm -rf "$handshake"
    cat "$log"
    clipped=$(grep -c '^CLIPPED' "$log") || true
    if [[ $walked -ne 1 || $clipped -ne $expected ]]; then
        echo "the walk of the clipped installer ended with $walked and $clipped clipped texts," \
            "not 1 and $expected" >&2
        return 1
    fi
    echo "both too-long texts are reported as clipped"
}

# pages_in_language SETUP WALKER_FOLDER PICTURES LANGUAGE
pages_in_language() {
    local setup=$1 walker=$2 pictures=$3 language=$4 before after listing install_dir status=0
    echo "== the installer's pages in ${installer_locale[$language]}"
    # A restart in the language's locale first: what Wine writes for a new locale is in both
    # listings, so only what the installer and the uninstaller left is counted.
    LC_ALL=${installer_locale[$language]} wineboot --restart && wineserver --wait || return 1
    before=$(prefix_contents)
    walk_pages "$walker" "$pictures" "$language" "${installer_title[$language]}" \
        "$installer_page_list" "$(winepath -w "$setup")" || status=1
    listing=$(read_uninstall_key) || return 1
    install_dir=$(awk '$1 == "InstallLocation" { sub(/.*REG_SZ[ \t]+/, ""); print }' \
        <<<"$listing")
    if [[ -z $install_dir ]]; then
        echo "the install through the pages wrote no InstallLocation" >&2
        return 1
    fi
    echo "installed into $install_dir through the pages"
    walk_pages "$walker" "$pictures" "$language" "${uninstaller_title[$language]}" \
        "$uninstaller_page_list" "$install_dir\\uninstall.exe" || status=1
    # As after the silent uninstall: a restart deletes the uninstaller's copy of itself.
    LC_ALL=${installer_locale[$language]} wineboot --restart && wineserver --wait || return 1
    after=$(prefix_contents)
    if ! diff <(echo "$before") <(echo "$after"); then
        echo "the uninstall through the pages left the files and keys above behind" >&2
        status=1
    fi
    return $status
}

check_installer_pages() {
    local setup=$1 folder=$2 language status=0
    local walker=$folder/walker pictures=$folder/pictures
    local WINEPREFIX=$folder/wine
    export WINEPREFIX
    rm -rf "$folder"
    mkdir -p "$pictures"
    build_page_walker "$walker" && start_wine_prefix || return 1
    # Windows dialogs are set in Tahoma ("MS Shell Dlg"). Debian's Wine does not find the Tahoma
    # it ships, and would set the pages in the wider DejaVu Sans; in the system's font folder, as
    # on Windows, it finds it.
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
    check_walker_sees_clipping "$walker" || status=1
    for language in "${installer_languages[@]}"; do
        pages_in_language "$setup" "$walker" "$pictures" "$language" || status=1
    done
    if [[ $status -eq 0 ]]; then
        echo "the installer's and the uninstaller's pages, in English and German: every text" \
            "unclipped, the pictures in $pictures"
    fi
    return $status
}

#!/usr/bin/env bash
# Builds the downloads of HEAD twice with tools/release.sh, from two fresh clones in two folders of
# different lengths, side by side, against the Qt for Windows in tools/build_qt.sh's cache, and
# checks that both dist/ folders hold the same bits: the .deb, the Windows zip, setup.exe, the
# web zip (the page preset's site) and so SHA256SUMS. The second build starts later and runs in
# another time zone and locale, with another umask, on a checkout whose every file is dated 2001:
# neither the clock, the zone, the files' times nor their permissions may get into a download.
#
# Where two files differ it names the file, the member inside it (the .deb's ar and tar members,
# the zips' files, the installer's files as 7-Zip unpacks them), the first differing byte and, in
# a program or DLL, the section that holds it, and shows the start of diffoscope's report.
#
# Usage: check_reproducible.sh [--keep]
#        check_reproducible.sh --compare DIST DIST
#   --keep     keeps both clones and their builds in build/reproducible/ (else kept only when the
#              downloads differ or a build fails)
#   --compare  builds nothing: compares two dist/ folders already built, say one's own and a
#              release's downloads
# Exits 0 when the downloads are the same, 1 when they differ or a build fails, 2 when Qt for
# Windows is not in the cache: building Qt is tools/build_qt.sh's job, not this one's. The lines for a summary start with "reproducible:".
set -euo pipefail

keep=false
compare_only=false
case ${1:-} in
--keep) keep=true ;;
--compare)
    [[ $# -eq 3 ]] || { sed -n 's/^# \{0,1\}//; /^Usage/,/^ *--compare/p' "$0" >&2; exit 2; }
    compare_only=true
    dist_a=$(realpath "$2")
    dist_b=$(realpath "$3")
    ;;
esac

cd "$(dirname "$0")/.."
repo=$PWD

# shellcheck source=tools/install_deps.sh
source tools/install_deps.sh
install_packages "${gemwright_reproducible_packages[@]}"

if ! $compare_only && ! bash tools/build_qt.sh windows --is-built; then
    echo "reproducible: no Qt for Windows in the cache: run bash tools/build_qt.sh windows first"
    exit 2
fi

work=$repo/build/reproducible
$compare_only && work=$(mktemp -d)
rm -rf "$work"
mkdir -p "$work"
commit=$(git rev-parse HEAD)
# The two builds run side by side, each on half of the machine's cores (one each on two cores).
cores=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores > 1 ? cores / 2 : 1))}

# $1 the clone's folder, $2 the umask to clone and build with, $3 yes to date every file of the
# checkout 2001, then the environment to build in.
release_in() {
    local clone=$1 mask=$2 old_files=$3 started=$SECONDS name=${1#"$repo"/}
    shift 3
    echo "== release in $name (umask $mask, $*)"
    # One chain of commands: errexit does not hold inside the condition of an if.
    if ! (
        umask "$mask" &&
            git clone --quiet --no-local --no-checkout "$repo" "$clone" &&
            git -C "$clone" checkout --quiet --detach "$commit" &&
            if [[ $old_files == yes ]]; then
                find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "2001-02-03 04:05:06" {} +
            fi &&
            cd "$clone" &&
            env "$@" bash tools/release.sh
    ) >"$clone.log" 2>&1; then
        tail -n 40 "$clone.log"
        echo "reproducible: FAILED: tools/release.sh failed in $name (its log: $name.log)"
        exit 1
    fi
    echo "   built in $((SECONDS - started)) s"
}

# ---- Where two files differ.

differences=0
unpacked=0

# $1 a file: the kind of archive it is, empty if none this script opens.
archive_kind() {
    case $1 in
    *.deb) echo ar ;;
    *.tar | *.tar.gz | *.tar.xz | *.tar.zst) echo tar ;;
    *.zip) echo zip ;;
    *setup.exe) echo nsis ;;
    esac
}

# $1 the archive, $2 its kind, $3 the folder to unpack it into (made here).
unpack() {
    mkdir -p "$3"
    case $2 in
    ar) (cd "$3" && ar x "$1") ;;
    tar) tar -xf "$1" -C "$3" ;;
    zip | nsis) 7z x -y -bd -o"$3" "$1" >/dev/null ;;
    esac
}

# $1 the archive, $2 its kind: its table of contents with each member's times, owners and modes.
contents() {
    case $2 in
    ar) ar tvO "$1" ;;
    tar) tar -tvf "$1" --full-time ;;
    zip) zipinfo -l "$1" ;;
    nsis) 7z l -slt "$1" | sed -n '/^----------$/,$p' ;;
    esac
}

# $1 a program or library, $2 a byte's offset from 0: the section of the file that holds it.
section_at() {
    local objdump=objdump index name size offset candidate=""
    [[ $1 == *.exe || $1 == *.dll ]] && objdump=x86_64-w64-mingw32-objdump
    # Each section's line, then its flags': only a section with CONTENTS takes room in the file.
    while read -r index name size _ _ offset _; do
        if [[ $index =~ ^[0-9]+$ && $size =~ ^[0-9a-f]+$ && $offset =~ ^[0-9a-f]+$ ]]; then
            candidate=""
            if (($2 >= 16#$offset && $2 < 16#$offset + 16#$size)); then
                candidate=$name
            fi
        elif [[ -n $candidate && $index == CONTENTS* ]]; then
            echo "section $candidate"
            return 0
        fi
    done < <("$objdump" -h "$1" 2>/dev/null || true)
    echo "outside every section: headers or appended data"
}

# $1 and $2 two files, $3 the name to report them by: nothing when they are the same, else where
# they first differ, member by member inside an archive.
explain() {
    local a=$1 b=$2 name=$3 byte kind where
    cmp -s "$a" "$b" && return 0
    byte=$(cmp "$a" "$b" 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p' || true)
    if [[ -z $byte ]]; then
        echo "reproducible: $name: one is $(stat -c %s "$a") bytes, the other $(stat -c %s "$b"); the shorter is the start of the longer"
    else
        where=""
        case $name in
        *.exe | *.dll | */usr/bin/*) where=" ($(section_at "$a" $((byte - 1))))" ;;
        esac
        echo "reproducible: $name differs from byte $byte on$where"
    fi
    kind=$(archive_kind "$name")
    [[ -n $kind ]] || return 0
    unpacked=$((unpacked + 1))
    local here=$work/unpacked/$unpacked
    if ! unpack "$a" "$kind" "$here/a" || ! unpack "$b" "$kind" "$here/b"; then
        echo "reproducible: $name: cannot be unpacked to compare its members"
        return 0
    fi
    local members member same=true
    members=$( (cd "$here/a" && find . -type f) && (cd "$here/b" && find . -type f))
    while read -r member; do
        member=${member#./}
        if [[ ! -f $here/a/$member || ! -f $here/b/$member ]]; then
            echo "reproducible: $name: only one build has $member"
            same=false
        elif ! cmp -s "$here/a/$member" "$here/b/$member"; then
            explain "$here/a/$member" "$here/b/$member" "$name/$member"
            same=false
        fi
    done < <(echo "$members" | LC_ALL=C sort -u)
    if $same; then
        echo "reproducible: $name: every member is the same; the archive's own records differ:"
        diff <(contents "$a" "$kind") <(contents "$b" "$kind") | head -n 20 || true
    fi
}

# ---- The two builds and their comparison.

started=$SECONDS
if ! $compare_only; then
    # Side by side, half the cores each: the single-threaded links and packing in one overlap
    # the other's compiling. The second starts a little later, in another zone, on older files.
    release_in "$work/a" 0022 no TZ=UTC &
    first=$!
    sleep 30
    release_in "$work/second-checkout" 0002 yes TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 &
    second=$!
    built=true
    wait "$first" || built=false
    wait "$second" || built=false
    $built || exit 1
    dist_a=$work/a/dist
    dist_b=$work/second-checkout/dist
fi

echo "== SHA256SUMS of the first build"
cat "$dist_a/SHA256SUMS"
echo "== SHA256SUMS of the second build"
cat "$dist_b/SHA256SUMS"

files=$({ ls "$dist_a" && ls "$dist_b"; } | grep -vx SHA256SUMS | LC_ALL=C sort -u)
while read -r file; do
    if [[ ! -f $dist_a/$file || ! -f $dist_b/$file ]]; then
        echo "reproducible: only one build has dist/$file"
        differences=$((differences + 1))
    elif ! cmp -s "$dist_a/$file" "$dist_b/$file"; then
        differences=$((differences + 1))
        explain "$dist_a/$file" "$dist_b/$file" "$file"
        if command -v diffoscope >/dev/null; then
            # Only to show where: the verdict above stands whatever diffoscope does.
            echo "== diffoscope's report on $file (its start)"
            timeout 600 diffoscope --text - --no-progress --exclude-directory-metadata=yes \
                "$dist_a/$file" "$dist_b/$file" 2>&1 | head -n 60 || true
        fi
    fi
done <<<"$files"

if ((differences == 0)) && ! cmp -s "$dist_a/SHA256SUMS" "$dist_b/SHA256SUMS"; then
    echo "reproducible: the downloads are the same but not their SHA256SUMS:"
    diff "$dist_a/SHA256SUMS" "$dist_b/SHA256SUMS" || true
    differences=1
fi
minutes="$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
if $compare_only; then
    rm -rf "$work"
    what="$dist_a and $dist_b"
else
    what="two builds of $commit from two folders"
fi
if ((differences > 0)); then
    $compare_only || what="$what (both kept in ${work#"$repo"/})"
    echo "reproducible: FAILED: $differences of the downloads differ between $what; $minutes"
    exit 1
fi
count=$(grep -c . "$dist_a/SHA256SUMS")
echo "reproducible: the $count downloads of $what are the same bits," \
    "SHA256SUMS $(sha256sum "$dist_a/SHA256SUMS" | cut -c 1-16)...; $minutes"
$keep || $compare_only || rm -rf "$work"

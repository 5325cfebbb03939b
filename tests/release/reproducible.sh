#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the last commit three times, by the README's commands, with
# SOURCE_DATE_EPOCH unset: in two clones at different paths and in two
# time zones, then from the source tarball of the first, unpacked outside
# any git repository and with git out of reach; fails unless the programs
# for amd64 and arm64, the exe, the packages and the tarball are the same
# to the byte.  Says which files differ, and how where diffoscope is
# installed.  Last, the whole test suite runs in the unpacked tarball.
#   reproducible.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source=$1 work=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
artifacts=(build/default/absval build/default/absval_${version}_amd64.deb
           build/arm64/absval build/arm64/absval_${version}_arm64.deb
           build/mingw-i686/absval.exe build/mingw-i686/absval-${version}-win32.zip)
tarball=build/default/absval-$version.tar.gz
unset SOURCE_DATE_EPOCH
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
unpacked=$(mktemp -d) # outside the source tree and any repository in it
trap 'rm -rf "$unpacked"' EXIT
git -C "$unpacked" rev-parse 2>/dev/null && fail "$unpacked is inside a git repository"

# Runs a command where no git can be run: in a mount namespace of its
# own, every git on PATH is an empty file that nobody may execute.
without_git() {
    if [ "$(id -u)" != 0 ] || ! command -v unshare > /dev/null; then
        echo "(git stays in reach: hiding it needs root and unshare)"
        "$@"
        return
    fi
    : > "$work/no-git"
    chmod 644 "$work/no-git"
    # shellcheck disable=SC2016
    unshare --mount bash -c 'for git in $(type -ap git); do mount --bind "$0" "$git"; done
        if git --version > /dev/null 2>&1; then echo "git still runs" >&2; exit 1; fi
        exec "$@"' "$work/no-git" "$@"
}

builds=("$work/first" "$work/second/at/another/depth" "$unpacked/absval-$version")
zones=(UTC Europe/Amsterdam Asia/Tokyo)
for i in 0 1 2; do
    tree=${builds[$i]}
    echo "== build $((i + 1)): $tree, TZ=${zones[$i]}, $(date -u +%T)"
    if [ "$i" -lt 2 ]; then
        git clone -q "$source" "$tree"
        TZ=${zones[$i]} "$here/packages.sh" "$tree" "$tree/build" > "$work/build-$i.log" 2>&1 ||
            { cat "$work/build-$i.log"; exit 1; }
        (cd "$tree" && sha256sum "${artifacts[@]}" "$tarball") | tee "$work/sha256-$i"
    else
        tar -xzf "${builds[0]}/$tarball" -C "$unpacked"
        TZ=${zones[$i]} without_git "$here/packages.sh" "$tree" "$tree/build" > "$work/build-$i.log" 2>&1 ||
            { cat "$work/build-$i.log"; exit 1; }
        grep -m 1 -F "from the source tarball's commit" "$work/build-$i.log" ||
            fail "the build of the tarball takes its time stamps from elsewhere"
        (cd "$tree" && sha256sum "${artifacts[@]}") | tee "$work/sha256-$i"
    fi
done

same=yes
cmp -s "$work/sha256-0" "$work/sha256-1" || same=no
cmp -s <(head -n ${#artifacts[@]} "$work/sha256-0") "$work/sha256-2" || same=no
if [ $same = no ]; then
    for artifact in "${artifacts[@]}" "$tarball"; do
        for i in 1 2; do
            a=${builds[0]}/$artifact b=${builds[$i]}/$artifact
            [ -e "$b" ] || continue
            if ! cmp -s "$a" "$b"; then
                echo "FAIL: $artifact differs between builds 1 and $((i + 1))"
                if command -v diffoscope > /dev/null; then
                    diffoscope --text - "$a" "$b" | head -n 60 || true
                fi
            fi
        done
    done
    exit 1
fi
echo "== the three builds are identical"

echo "== the whole test suite in the unpacked tarball, $(date -u +%T)"
(cd "${builds[2]}" && without_git cmake --workflow --preset test > "$work/tarball-test.log" 2>&1) ||
    { cat "$work/tarball-test.log"; exit 1; }
tail -n 3 "$work/tarball-test.log"

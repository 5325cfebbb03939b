#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the last commit twice, in two clones at different paths, one
# after the other, in two time zones, with SOURCE_DATE_EPOCH unset, by the
# README's commands, and fails unless the program, the exe and both
# packages are the same to the byte.  Says which files differ, and how
# where diffoscope is installed.
#   reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
artifacts=(build/default/absval build/default/absval_1.0.0.0_amd64.deb
           build/mingw-i686/absval.exe build/mingw-i686/absval-1.0.0.0-win32.zip)
unset SOURCE_DATE_EPOCH

rm -rf "$work"
mkdir -p "$work"
clones=("$work/first" "$work/second/at/another/depth")
zones=(UTC Europe/Amsterdam)
for i in 0 1; do
    clone=${clones[$i]}
    echo "== build $((i + 1)): $clone, TZ=${zones[$i]}, $(date -u +%T)"
    git clone -q "$source" "$clone"
    TZ=${zones[$i]} "$here/packages.sh" "$clone" > "$work/build-$i.log" 2>&1 ||
        { cat "$work/build-$i.log"; exit 1; }
    (cd "$clone" && sha256sum "${artifacts[@]}") | tee "$work/sha256-$i"
done

if cmp -s "$work/sha256-0" "$work/sha256-1"; then
    echo "== the two builds are identical"
    exit 0
fi
for artifact in "${artifacts[@]}"; do
    a=${clones[0]}/$artifact b=${clones[1]}/$artifact
    if ! cmp -s "$a" "$b"; then
        echo "FAIL: $artifact differs"
        if command -v diffoscope > /dev/null; then
            diffoscope --text - "$a" "$b" | head -n 60 || true
        fi
    fi
done
exit 1

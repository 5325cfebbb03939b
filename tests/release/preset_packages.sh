#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the packages of a source tree as a developer does, with the
# presets, in TREE_DIR/build/<target>: each TARGET's configure preset
# configured and built once, then its package presets made, one for each
# kind that its build's facts name, the targets side by side; and the source tarball in the build of
# DIST_PRESET, where given, and the tree is a git clone.  The source tree
# is first copied to TREE_DIR, unless it is TREE_DIR itself: a clone of its
# last commit with the files of its working tree (without its build
# directory) in place of the commit's.  Each DEFINE (-DNAME=VALUE) is
# given to every configure, as the release's code-signing settings are.
# With URL, where the release is published, each package has its bill of
# materials beside it, as the publication writes it (bill-of-materials.py).
#   preset_packages.sh source=DIR tree=DIR [dist_preset=PRESET] target=NAME...
#                      [define=-DNAME=VALUE...] [url=URL]
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' tree='' dist_preset='' target=() define=() url=''
named_values "$@"
required source tree target

if [ "$(cd "$source" && pwd)" != "$(mkdir -p "$tree" && cd "$tree" && pwd)" ]; then
    rm -rf "$tree"
    git clone -q --no-checkout "$source" "$tree"
    tar -C "$source" --exclude=./build --exclude=./.git -cf "$scratch/tree.tar" .
    tar -C "$tree" -xf "$scratch/tree.tar"
fi
cd "$tree"

jobs=()
for configure in "${target[@]}"; do
    log=$scratch/$configure.log
    (
        echo "== configure and build $configure"
        cmake --preset "$configure" "${define[@]}"
        cmake --build --preset "$configure"
        build_fact "build/$configure" packages kinds
        [ -n "$kinds" ] || fail "the target $configure makes no package"
        for kind in $kinds; do
            echo "== package $configure-$kind"
            cpack --preset "$configure-$kind"
            [ -n "$url" ] || continue
            build_fact "build/$configure" "package_$kind" file
            [ -n "$file" ] || fail "the package preset $configure-$kind makes no $kind that the facts of build/$configure name"
            "$release/bill-of-materials.py" build="build/$configure" kind="$kind" download="build/$configure/$file" url="$url"
        done
    ) > "$log" 2>&1 &
    jobs+=("$!:$log")
done
wait_for_jobs "the packages of a configure preset could not be made" "${jobs[@]}"
if [ -n "$dist_preset" ] && [ -e .git ]; then
    echo "== the source tarball"
    cmake --build --preset "$dist_preset" --target dist
fi

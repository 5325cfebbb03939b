#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the packages of a source tree as a developer does, with the
# presets, in TREE_DIR/build/<configure preset>: each configure preset
# configured and built once, then each package preset, and the source
# tarball in the build of DIST_PRESET, where given, and the tree is a git
# clone.  The
# source tree is first copied to TREE_DIR, unless it is TREE_DIR itself: a
# clone of its last commit with the files of its working tree (without its
# build directory) in place of the commit's.  Each DEFINE (-DNAME=VALUE)
# is given to every configure, as the release's code-signing settings are.
#   packages.sh source=DIR tree=DIR [dist_preset=PRESET] pair=CONFIGURE_PRESET:PACKAGE_PRESET...
#               [define=-DNAME=VALUE...]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source='' tree='' dist_preset='' pair=() define=()
named_values "$@"
required source tree pair

if [ "$(cd "$source" && pwd)" != "$(mkdir -p "$tree" && cd "$tree" && pwd)" ]; then
    rm -rf "$tree"
    git clone -q --no-checkout "$source" "$tree"
    tar -C "$source" --exclude=./build --exclude=./.git -cf "$scratch/tree.tar" .
    tar -C "$tree" -xf "$scratch/tree.tar"
fi
cd "$tree"

built=" "
for entry in "${pair[@]}"; do
    configure=${entry%%:*} package=${entry#*:}
    case $built in
    *" $configure "*) ;;
    *)
        echo "== configure and build $configure"
        cmake --preset "$configure" "${define[@]}"
        cmake --build --preset "$configure" -j "$(nproc)"
        built="$built$configure "
        ;;
    esac
    echo "== package $package"
    cpack --preset "$package"
done
if [ -n "$dist_preset" ] && [ -e .git ]; then
    echo "== the source tarball"
    cmake --build --preset "$dist_preset" --target dist
fi

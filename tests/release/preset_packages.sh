#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the packages of a source tree as a developer does, with the
# presets, in TREE_DIR/build/<configure preset>: each configure preset
# configured and built once and then its package presets made, the
# configure presets side by side; and the source tarball in the build of
# DIST_PRESET, where given, and the tree is a git clone.  The source tree
# is first copied to TREE_DIR, unless it is TREE_DIR itself: a clone of its
# last commit with the files of its working tree (without its build
# directory) in place of the commit's.  Each DEFINE (-DNAME=VALUE) is
# given to every configure, as the release's code-signing settings are.
#   preset_packages.sh source=DIR tree=DIR [dist_preset=PRESET] pair=CONFIGURE_PRESET:PACKAGE_PRESET...
#                      [define=-DNAME=VALUE...]
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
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

mapfile -t configures < <(configure_presets "${pair[@]}")
jobs=()
for configure in "${configures[@]}"; do
    log=$scratch/$configure.log
    (
        echo "== configure and build $configure"
        cmake --preset "$configure" "${define[@]}"
        cmake --build --preset "$configure"
        for entry in "${pair[@]}"; do
            [ "${entry%%:*}" = "$configure" ] || continue
            echo "== package ${entry#*:}"
            cpack --preset "${entry#*:}"
        done
    ) > "$log" 2>&1 &
    jobs+=("$!:$log")
done
wait_for_jobs "the packages of a configure preset could not be made" "${jobs[@]}"
if [ -n "$dist_preset" ] && [ -e .git ]; then
    echo "== the source tarball"
    cmake --build --preset "$dist_preset" --target dist
fi

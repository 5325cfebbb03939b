#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the release's packages from the builds that the tests ran: in each
# BUILD the package of each kind that its facts name, with the cpack
# generator that they give it, as `cpack --preset <target>-<kind>` makes
# it in a preset's build, the builds side by side; and the source tarball
# of the last commit in TREE, the build whose program is the native
# target's.
#   packages.sh tree=DIR build=DIR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
tree='' build=()
named_values "$@"
required tree build

# One job for each build, whose packages it makes one after the other:
# cpack stages them in the build.
jobs=()
for dir in "${build[@]}"; do
    log=$scratch/$(basename "$dir").log
    build_fact "$dir" packages kinds
    [ -n "$kinds" ] || fail "the build $dir makes no package"
    (
        cd "$dir"
        for kind in $kinds; do
            build_fact "$dir" "generator_$kind" generator
            [ -n "$generator" ] || fail "the build $dir makes no $kind: its configure said why"
            echo "== package $dir: $kind, with $generator"
            cpack -G "$generator" -D CPACK_ABSVAL_KIND="$kind"
        done
    ) > "$log" 2>&1 &
    jobs+=("$!:$log")
done
wait_for_jobs "a build's packages could not be made" "${jobs[@]}"

echo "== the source tarball"
cmake --build "$tree" --target dist

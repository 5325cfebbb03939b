#!/bin/bash
# SPDX-License-Identifier: MIT
# Makes the release's packages from the builds that the tests ran: in each
# BUILD the package of the KIND, which the cpack GENERATOR makes, as
# `cpack --preset <target>-<kind>` makes it in a preset's build, the
# builds side by side; and the source tarball of the last commit in TREE,
# the build whose program is the native target's.
#   packages.sh tree=DIR package=BUILD:KIND:GENERATOR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
tree='' package=()
named_values "$@"
required tree package

# One job for each build, whose packages it makes one after the other:
# cpack stages them in the build.
builds=()
for entry in "${package[@]}"; do
    build=${entry%:*:*}
    case " ${builds[*]} " in *" $build "*) ;; *) builds+=("$build") ;; esac
done
jobs=()
for build in "${builds[@]}"; do
    log=$scratch/$(basename "$build").log
    (
        cd "$build"
        for entry in "${package[@]}"; do
            [ "${entry%:*:*}" = "$build" ] || continue
            kind=${entry%:*} kind=${kind##*:}
            echo "== package $build: $kind, with ${entry##*:}"
            cpack -G "${entry##*:}" -D CPACK_ABSVAL_KIND="$kind"
        done
    ) > "$log" 2>&1 &
    jobs+=("$!:$log")
done
wait_for_jobs "a build's packages could not be made" "${jobs[@]}"

echo "== the source tarball"
cmake --build "$tree" --target dist

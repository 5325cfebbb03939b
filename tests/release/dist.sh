#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the source tarball: its checksum, that it holds the tracked files
# of the last commit under one top directory and nothing else, and that
# it carries the commit's time for the build's time stamps, also where it
# is unpacked inside another git repository.
#   dist.sh source=DIR build=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' build=''
named_values "$@"
required source build
read_facts "$build"
name=absval-$version
tarball=$build/$name.tar.gz

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.tar.gz.sha256")

echo "== the files of the last commit, under $name/"
tar -tzf "$tarball" > "$scratch/listing"
grep -v '/$' "$scratch/listing" | sort > "$scratch/members"
git -C "$source" ls-tree -r --name-only HEAD > "$scratch/files"
sed "s|^|$name/|" "$scratch/files" | sort > "$scratch/tracked"
diff -u "$scratch/tracked" "$scratch/members" || fail "the tarball holds other files than the commit"
if grep -v "^$name/" "$scratch/listing"; then fail "the tarball has more than one top directory"; fi

echo "== the commit's time"
tar -xzmf "$tarball" -C "$scratch"
commit_time=$(git -C "$source" log -1 --format=%ct)
grep -qx "$commit_time" "$scratch/$name/cmake/commit-time" || fail "cmake/commit-time does not say $commit_time"
echo "cmake/commit-time: $commit_time"

echo "== unpacked inside another git repository, it keeps the commit's time"
# Where SOURCE_DATE_EPOCH is set, as a rebuilder sets it, a build takes
# that, rightly: the tarball's own time is what a build without it takes.
other=$scratch/other-repository
git init -q "$other"
GIT_COMMITTER_DATE=@1000000000 git -C "$other" -c user.name=other -c user.email=other@localhost \
    commit -q --allow-empty -m "another project"
tar -xzmf "$tarball" -C "$other"
env -u SOURCE_DATE_EPOCH cmake -S "$other/$name" -B "$scratch/build" -DBUILD_TESTING=OFF > "$scratch/configure.log"
grep -F "Time stamps of the build" "$scratch/configure.log"
grep -qxF -- "-- Time stamps of the build: $commit_time, from the source tarball's commit" "$scratch/configure.log" ||
    fail "the build takes its time stamps from the repository around it"

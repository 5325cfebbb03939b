#!/bin/bash
# SPDX-License-Identifier: MIT
# Shows that the release's packages are reproducible: made again from the
# last commit's source tarball, in another environment, every program and
# every download that the builds' facts name is the same to the byte as
# that of the release's build in this tree, whose tests ran it (BUILT
# names the build of each configure preset's target there), and so are
# the source tarballs made of a clone.  reprotest makes each again, with
# that build as its control (--control-build), and varies what it can
# vary here (the build path, the environment, the time zone, the locale,
# the umask, the home directory, the time, the number of processors, the
# kernel's name and version, ASLR, the host and domain names, PATH):
#   - the source tarball, with the dist target's script in a clone of the
#     last commit;
#   - the packages, with the presets (preset_packages.sh), from that
#     tarball unpacked where git finds no repository, with git out of
#     reach and its files dated 2000, before the commit.
# reprotest varies neither the order in which the file system lists a
# directory (that needs disorderfs, a FUSE file system) nor the user
# (that needs a second user on the machine).  Says which files differ,
# and how where diffoscope is installed.  Each package's bill of
# materials, written by bill-of-materials.py beside the package of each
# side, is held the same way, for the release published at URL.  Beside
# the packages, the native
# suite runs in the unpacked tarball, as a user of it runs it; the checks
# of the source are the tree's, as the tarball holds its files.  The
# release's build is of the files of the working tree: where they are not
# the last commit's, the packages differ, and it says so.
#   reproducible.sh source=DIR work=DIR version=V dist_preset=PRESET url=URL build=DIR...
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' work='' version='' dist_preset='' url='' build=()
named_values "$@"
required source work version dist_preset url build
tarball=absval-$version.tar.gz

rm -rf "$work"
mkdir -p "$work"
# The tarball is unpacked where git finds no repository around it: the
# scratch directory is in the build tree, which may be in the source's
# clone, and git looks no further up than the scratch directory.
unpacked=$scratch/unpacked
mkdir "$unpacked"
export GIT_CEILING_DIRECTORIES=$scratch
status=0
git -C "$unpacked" rev-parse > /dev/null 2> "$scratch/rev-parse" || status=$?
[ "$status" != 0 ] || fail "$unpacked is inside a git repository"
grep -q "not a git repository" "$scratch/rev-parse" ||
    fail "git rev-parse failed (status $status): $(cat "$scratch/rev-parse")"

# The command that runs a command where no git can be run: in a mount
# namespace of its own (as root, or as a user mapped to root), every git
# on PATH is an empty file that nobody may execute.
: > "$work/no-git"
chmod 644 "$work/no-git"
cat > "$work/without-git" << 'EOF'
#!/bin/bash
set -euo pipefail
namespace=(unshare --mount)
[ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --mount)
exec "${namespace[@]}" bash -euo pipefail -c '
    while IFS= read -r git; do mount --bind "$0" "$git"; done < <(type -ap git)
    if git --version > /dev/null 2>&1; then echo "git still runs" >&2; exit 1; fi
    exec "$@"' "$(dirname "$0")/no-git" "$@"
EOF
chmod 755 "$work/without-git"
without_git=("$work/without-git")

# Runs reprotest on the source SOURCE_ROOT with the build COMMAND, whose
# ARTIFACTS (paths in the tree) must be those of the folder CONTROL, kept
# as reprotest keeps a build's (CONTROL/source-root/ARTIFACT), its output
# in the log NAME.log.
#   reprotest_against NAME SOURCE_ROOT CONTROL COMMAND ARTIFACT...
reprotest_against() {
    local name=$1 root=$2 control=$3 command=$4 status=0 diffoscope=(--no-diffoscope)
    shift 4
    if command -v diffoscope > /dev/null; then diffoscope=(); fi
    mkdir -p "$work/tmp"
    (cd "$root" && TMPDIR=$work/tmp reprotest --vary=-fileordering,-user_group --min-cpus 4 \
        --control-build "$control" --store-dir "$work/$name" "${diffoscope[@]}" -c "$command" . "$*") \
        > "$work/$name.log" 2>&1 || status=$?
    grep -A 40 -E "^(Reproduction|No differences|Binary files|--- |Only in)" "$work/$name.log" | head -n 80 || true
    if [ "$status" != 0 ]; then
        tail -n 60 "$work/$name.log"
        if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
            echo "The source tree has changes that are not committed: the release's packages are made of them, these of the last commit."
        fi
        fail "$name: the build under reprotest is not the release's, or it failed (status $status)"
    fi
    grep -qx "Reproduction successful" "$work/$name.log" || fail "reprotest did not say that $name is the same"
}

echo "== the source tarball of a clone, $(date -u +%T)"
dist_build=''
build_of target "$dist_preset" dist_build "${build[@]}"
release_tarball=$dist_build/$tarball
[ -s "$release_tarball" ] || fail "the release's build has made no $tarball"
git clone -q "$source" "$work/clone"
mkdir -p "$work/dist-control/source-root"
cp -p "$release_tarball" "$work/dist-control/source-root/"
reprotest_against tarball "$work/clone" "$work/dist-control" \
    "cmake -DGIT=$(command -v git) -DGZIP=$(command -v gzip) -DSOURCE=. -DNAME=absval-$version -DOUTPUT=. -P cmake/scripts/dist.cmake" \
    "$tarball"
echo "same: $tarball"

# Unpacked twice: the tree that reprotest copies, and the native suite's.
tree=$unpacked/absval-$version
for dir in "$unpacked" "$unpacked/suite"; do
    mkdir -p "$dir"
    tar -xzf "$release_tarball" -C "$dir"
    npm_packages "$source" "$dir/absval-$version"
    # Its files older than the commit, as those of a checkout made long
    # ago are, which reprotest does not vary: no package may take a
    # file's time.
    find "$dir/absval-$version" -exec touch -h -d @946684800 {} +
done
echo "== the native suite in the unpacked tarball, $(date -u +%T)"
(cd "$unpacked/suite/absval-$version" &&
    "${without_git[@]}" cmake --preset dev -DABSVAL_TEST_TARGETS= -DABSVAL_SOURCE_CHECKS=OFF \
        -DABSVAL_REQUIRE_ALL_TESTS="$require_all" \
        > "$work/tarball-test.log" 2>&1 &&
    "${without_git[@]}" cmake --build --preset dev >> "$work/tarball-test.log" 2>&1 &&
    "${without_git[@]}" ctest --preset dev >> "$work/tarball-test.log" 2>&1) &
suite=$!

echo "== the packages of the unpacked tarball, $(date -u +%T)"
# The release's, as reprotest would keep them: each configure preset's
# programs and downloads in build/<preset>.
control=$work/control
compared=()
targets=()
for dir in "${build[@]}"; do
    build_fact "$dir" target preset
    targets+=("$preset")
    (read_facts "$dir"; downloads_of "$dir") > "$scratch/files"
    for file in "$dir"/absval "$dir"/absval.exe "$dir"/absval.wasm; do
        if [ -e "$file" ]; then echo "$file"; fi
    done >> "$scratch/files"
    mkdir -p "$control/source-root/build/$preset"
    while IFS= read -r file; do
        cp -p "$file" "$control/source-root/build/$preset/"
        compared+=("build/$preset/$(basename "$file")")
    done < "$scratch/files"
    # The bills, written aside, as reprotest compares every file of the
    # control.
    mkdir -p "$scratch/bills/$preset"
    kinds='' file=''
    build_fact "$dir" packages kinds
    for kind in $kinds; do
        build_fact "$dir" "package_$kind" file
        cp -p "$dir/$file" "$dir/$file.sha256" "$scratch/bills/$preset/"
        "$release/bill-of-materials.py" build="$dir" kind="$kind" \
            download="$scratch/bills/$preset/$file" url="$url" > /dev/null
        cp -p "$scratch/bills/$preset/$file.cdx.json" "$control/source-root/build/$preset/"
        compared+=("build/$preset/$file.cdx.json")
    done
done
[ "${#compared[@]}" -gt "${#targets[@]}" ] || fail "the release's builds hold nothing to compare"
printf '%s\n' "${compared[@]}" > "$work/compared"
reprotest_against packages "$tree" "$control" \
    "$(printf '%q' "$work/without-git") bash tests/release/preset_packages.sh source=. tree=. ${targets[*]/#/target=} url=$(printf '%q' "$url")" \
    "${compared[@]}"
sed 's/^/same: /' "$work/compared"
echo "== the release's packages are made again from the source tarball, the same"

echo "== the native suite in the unpacked tarball"
wait "$suite" || { cat "$work/tarball-test.log"; fail "the native suite failed in the unpacked tarball"; }
tail -n 3 "$work/tarball-test.log"

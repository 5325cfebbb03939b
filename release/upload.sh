#!/bin/bash
# SPDX-License-Identifier: MIT
# Uploads the folder of a release that publish made, ARTIFACTS, on top of
# what is published at DESTINATION (rsync's HOST:PATH, or a folder), so
# that a user who updates meanwhile meets the last release or this one,
# never half of each.  It deletes nothing, and rsync writes each file
# aside, in a folder .rsync-partial beside it, and renames the files of
# each run into place at its end; it runs three times:
#   1. the downloads, the packages, the keys and the sources: every file
#      but the repositories' indexes (apt/dists/, rpm/repodata/);
#   2. the indexes: apt's Packages files, also by their sums (by-hash/),
#      among which the last release's stay, and the RPM repository's
#      metadata, whose names hold their sums: all of them but
#   3. the files that name them, last: InRelease, Release and
#      Release.gpg, then repomd.xml and repomd.xml.asc; and the newest
#      Scoop manifest, scoop/absval.json, which names the downloads.
# Until 3, the last release's Release files and repomd.xml name what is
# there.  In 3 a detached signature follows its file: between Release and
# Release.gpg, and between repomd.xml and repomd.xml.asc, a client that
# fetches both gets a signature of the other (apt reads InRelease, which
# holds its own); its next update succeeds.  Stopped half-way, the upload
# is run again as it is, and takes up what the stopped one left aside.
# Before it sends anything it refuses, with the reason:
#   - a folder that no publication finished (it has no mark, which a
#     publication writes once it has signed and checked the folder), or
#     whose SHA256SUMS.asc is not a good signature by the key beside it;
#   - a DESTINATION that does not exist, unless create=yes;
#   - a release older than the newest one that DESTINATION holds;
#   - any download or package that would replace a different one already
#     there (under releases/, apt/pool/, rpm/): published files never
#     change under their users.
# One upload or publication of ARTIFACTS at a time: it holds the lock
# beside it, ARTIFACTS.lock, as publish.sh does.
# With list=yes it sends nothing, and prints the files that it would
# send, one a line, in the order in which it sends them.
#   upload.sh artifacts=DIR destination=DEST [list=yes] [create=yes]
# shellcheck source=../packaging/lib/common.sh
source "$(dirname "$0")/../packaging/lib/common.sh"
artifacts='' destination='' list='' create=''
named_values "$@"
required artifacts destination
case $list in '' | yes) ;; *) fail "list is yes or not given, not $list" ;; esac
case $create in '' | yes) ;; *) fail "create is yes or not given, not $create" ;; esac
artifacts=$(realpath -m -- "$artifacts")
partial=(--partial-dir=.rsync-partial --delay-updates)

# Fails unless ARTIFACTS is a folder that a publication finished.
finished_publication() {
    local file version
    for file in .absval-publication scoop/absval.json releases; do
        [ -e "$artifacts/$file" ] ||
            fail "$artifacts holds no $file: it is no release folder that a publication finished; run publish again"
    done
    for file in apt/dists/stable/InRelease apt/dists/stable/Release.gpg rpm/repodata/repomd.xml.asc \
            absval-archive-keyring.gpg; do
        [ -e "$artifacts/$file" ] ||
            fail "$artifacts holds no $file: the publication was unsigned; publish it with a signing key" \
                "(the target publish with ABSVAL_SIGNING_KEY, or publish.sh key=KEY)"
    done
    for version in "$artifacts"/releases/*/; do
        gpgv --keyring "$artifacts/absval-archive-keyring.gpg" "$version/SHA256SUMS.asc" "$version/SHA256SUMS" \
            > "$scratch/gpgv.log" 2>&1 ||
            { cat "$scratch/gpgv.log" >&2; fail "$version/SHA256SUMS.asc is no good signature: run publish again"; }
    done
}

# Takes the lock of ARTIFACTS, which a publication into it holds too.
lock_folder() {
    local holder
    exec 9>> "$artifacts.lock" || fail "cannot write the lock $artifacts.lock"
    if ! flock -n 9; then
        holder=$(cat "$artifacts.lock" 2> /dev/null) || true
        fail "a publication or an upload of $artifacts runs (${holder:-its lock names none}): wait for it to end"
    fi
    printf 'upload.sh, process %s, since %s\n' "$$" "$(date -u +%FT%TZ)" > "$artifacts.lock"
}

# Fails unless DESTINATION is there; with create=yes, makes it.
destination_there() {
    if rsync --list-only "$destination/" > /dev/null 2> "$scratch/list.log"; then
        return 0
    fi
    if [ -z "$create" ]; then
        cat "$scratch/list.log" >&2
        fail "$destination cannot be listed: is it the site's folder? Give create=yes to make a new one"
    fi
    [ -n "$list" ] && return 0
    rsync -r --mkpath --dirs --exclude='*' "$artifacts/" "$destination/" ||
        fail "rsync could not make $destination: see its message above"
}

# Fails where DESTINATION holds a release newer than this folder's.
not_older() {
    local ours theirs newest
    ours=$(cd "$artifacts/releases" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort -V | tail -n 1)
    theirs=$(rsync --list-only "$destination/releases/" 2> /dev/null |
        awk '$1 ~ /^d/ && $NF != "." { print $NF }') || true
    newest=$(printf '%s\n%s\n' "$ours" "$theirs" | sed '/^$/d' | sort -V | tail -n 1)
    [ "$newest" = "$ours" ] ||
        fail "$destination holds the release $newest, newer than this folder's, $ours: it would roll its users back"
}

# Fails where a download or a package would replace a different one.
nothing_replaced() {
    rsync -rc --dry-run --existing --out-format='%i %n' --include='/releases/***' --include='/apt/' \
        --include='/apt/pool/***' --include='/rpm/' --include='/rpm/*.rpm' --exclude='*' \
        "$artifacts/" "$destination/" > "$scratch/changed.list" 2> "$scratch/changed.log" ||
        { cat "$scratch/changed.log" >&2; fail "rsync could not compare $artifacts with $destination"; }
    grep -E '^>f.?c' "$scratch/changed.list" | cut -d' ' -f2- > "$scratch/replaced" || true
    [ ! -s "$scratch/replaced" ] ||
        fail "these published files differ from this folder's, and a published file never changes:" \
            "$(tr '\n' ' ' < "$scratch/replaced")— publish a new version instead"
}

# Sends, in its step TITLE, the files of ARTIFACTS that the rsync filters
# FILTER select, or lists them.
step() { # TITLE FILTER...
    local title=$1 status=0
    shift
    if [ -n "$list" ]; then
        rsync -rt --dry-run --out-format='%n' "$@" "$artifacts/" "$destination/" > "$scratch/step.list" ||
            fail "rsync could not list $title for $destination"
        grep -v '/$' "$scratch/step.list" || [ $? = 1 ]
        return 0
    fi
    echo "== $title"
    rsync -rt --itemize-changes "${partial[@]}" "$@" "$artifacts/" "$destination/" || status=$?
    case $status in
    0) ;;
    10 | 12 | 20 | 23 | 24 | 30 | 35)
        fail "rsync stopped sending $title to $destination (status $status): run the upload again, which takes it up" ;;
    *) fail "rsync could not send $title to $destination (status $status): see its message above" ;;
    esac
}

main() {
    finished_publication
    lock_folder
    destination_there
    not_older
    nothing_replaced
    # The files that name the indexes, which are sent last.
    local naming=('apt/dists/*/InRelease' 'apt/dists/*/Release' 'apt/dists/*/Release.gpg'
                  'rpm/repodata/repomd.xml' 'rpm/repodata/repomd.xml.asc')
    step "the downloads, the packages, the keys and the sources" '--exclude=/.absval-publication' \
        '--exclude=/apt/dists/' '--exclude=/rpm/repodata/' '--exclude=/scoop/'
    step "the indexes" "${naming[@]/#/--exclude=/}" \
        '--include=/apt/' '--include=/apt/dists/***' '--include=/rpm/' '--include=/rpm/repodata/***' '--exclude=*'
    step "the files that name the indexes and the downloads" \
        '--include=/apt/' '--include=/apt/dists/' '--include=/apt/dists/*/' '--include=/rpm/' '--include=/rpm/repodata/' \
        "${naming[@]/#/--include=/}" '--include=/scoop/' '--include=/scoop/absval.json' '--exclude=*'
    [ -n "$list" ] || echo "uploaded $artifacts to $destination"
}

main

#!/bin/bash
# SPDX-License-Identifier: MIT
# Uploads the folder of a release that publish made, ARTIFACTS, on top of
# what is published at DESTINATION (rsync's HOST:PATH, or a folder), so
# that a user who updates meanwhile meets the last release or this one,
# never half of each.  It deletes nothing, and rsync writes each file
# aside and renames it into place; it runs three times:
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
# is run again as it is.
# With list=yes it sends nothing, and prints the files that it would
# send, one a line, in the order in which it sends them.
#   upload.sh artifacts=DIR destination=DEST [list=yes]
# shellcheck source=../packaging/lib/common.sh
source "$(dirname "$0")/../packaging/lib/common.sh"
artifacts='' destination='' list=''
named_values "$@"
required artifacts destination
case $list in '' | yes) ;; *) fail "list is yes or not given, not $list" ;; esac
# A publication puts its folder in place, with its mark, only once it has
# signed and checked it.
for file in .absval-publication apt/dists/stable/InRelease apt/dists/stable/Release.gpg rpm/repodata/repomd.xml.asc scoop/absval.json releases; do
    [ -e "$artifacts/$file" ] || fail "$artifacts holds no $file: it is no signed release folder that publish made"
done

# Sends, in its step TITLE, the files of ARTIFACTS that the rsync filters
# FILTER select, or lists them.
step() { # TITLE FILTER...
    local title=$1
    shift
    if [ -n "$list" ]; then
        rsync -rt --dry-run --out-format='%n' "$@" "$artifacts/" "$destination/" > "$scratch/step.list" ||
            fail "rsync could not list $title for $destination"
        grep -v '/$' "$scratch/step.list" || [ $? = 1 ]
    else
        echo "== $title"
        rsync -rt --itemize-changes "$@" "$artifacts/" "$destination/" ||
            fail "rsync could not send $title to $destination: run the upload again"
    fi
}
# The files that name the indexes, which are sent last.
naming=('apt/dists/*/InRelease' 'apt/dists/*/Release' 'apt/dists/*/Release.gpg'
        'rpm/repodata/repomd.xml' 'rpm/repodata/repomd.xml.asc')
step "the downloads, the packages, the keys and the sources" '--exclude=/.absval-publication' \
    '--exclude=/apt/dists/' '--exclude=/rpm/repodata/' '--exclude=/scoop/'
step "the indexes" "${naming[@]/#/--exclude=/}" \
    '--include=/apt/' '--include=/apt/dists/***' '--include=/rpm/' '--include=/rpm/repodata/***' '--exclude=*'
step "the files that name the indexes and the downloads" \
    '--include=/apt/' '--include=/apt/dists/' '--include=/apt/dists/*/' '--include=/rpm/' '--include=/rpm/repodata/' \
    "${naming[@]/#/--include=/}" '--include=/scoop/' '--include=/scoop/absval.json' '--exclude=*'
[ -n "$list" ] || echo "uploaded $artifacts to $destination"

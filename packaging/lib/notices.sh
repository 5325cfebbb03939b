#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the third-party notices that ship with a program against what the
# program holds: for every file that its link map shows the linker took
# from outside the build tree, the notices must name the Debian package
# of that file and its version, and hold what that package's license asks
# to be given with a binary, as this check knows it for itself (a phrase of
# each license text and notice).  A package that it knows nothing of fails
# it, and so does a map that shows nothing taken.  With SOURCE_DIR, the
# C library's corresponding source must be there too, of the version
# linked: it unpacks, and its Debian changelog's top entry is that version.
#   notices.sh map=FILE notices=FILE [sources=DIR]
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
map='' notices='' sources=''
named_values "$@"
required map notices
[ -s "$notices" ] || fail "$notices is missing or empty"

# The objects loaded whole, and the archives members were taken from.
# Read here on its own, not with the build's reader
# (cmake/scripts/third-party-notices.cmake), on purpose: a fault in that
# reader would otherwise leave out a file from the notices and from this
# check alike.
{
    sed -n 's|^LOAD \(/[^ ]*\.o\)$|\1|p' "$map"
    sed -n '/^Archive member included/,/^[A-Z]/s|^\(/[^( ]*\)(.*|\1|p' "$map"
} | sort -u > "$scratch/files"
[ -s "$scratch/files" ] || fail "$map shows nothing taken from a library"

tr -d '\r' < "$notices" > "$scratch/notices"
has() { # phrase...
    local phrase
    for phrase in "$@"; do
        grep -qF -- "$phrase" "$scratch/notices" || fail "$notices lacks \"$phrase\" ($package)"
    done
}
: > "$scratch/packages"
while IFS= read -r file; do
    path=$(realpath "$file")
    owner=$(dpkg-query -S "$path") || fail "$path is of no package"
    echo "${owner%%: *}" >> "$scratch/packages"
done < "$scratch/files"
sort -u "$scratch/packages" -o "$scratch/packages"
while IFS= read -r package; do
    version=$(dpkg-query -W -f='${Version}' "$package")
    echo "$package $version"
    has "$package" "$version"
    case ${package%%:*} in
    libc6-dev)
        has "GNU LESSER GENERAL PUBLIC LICENSE" "Version 2.1, February 1999" \
            "Regents of the University of California" "The ISC portions" \
            "link absval with your version of it"
        source_version=$(dpkg-query -W -f='${source:Version}' "$package")
        has "glibc-$source_version.tar.gz"
        if [ -n "$sources" ]; then
            archive=$sources/glibc-$source_version.tar.gz
            [ -s "$archive" ] || fail "no $archive beside the program"
            mkdir -p "$scratch/source"
            tar -xzf "$archive" -C "$scratch/source"
            top=$scratch/source/glibc-$source_version
            top_entry=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
            [ "$top_entry" = "$source_version" ] || fail "its debian/changelog is of $top_entry"
            [ -n "$(find "$top/debian/patches" -name '*.diff' -print -quit)" ] || fail "it holds no patches"
            library=$(echo "$top"/glibc-*.tar.xz)
            tar -tJf "$library" > "$scratch/library" || fail "$library does not unpack"
            grep -q "^glibc-[0-9.]*/csu/libc-start.c$" "$scratch/library" || fail "$library is not glibc's source"
            # The library's tarball is glibc-source's, patched: its README
            # must say so, and of which version.
            grep -qxF "  Version:               $source_version" "$top/README" ||
                fail "its README does not say of which version it is"
            grep -qF "with Debian's patches already" "$top/README" || fail "its README does not say that it is patched"
            echo "glibc-$source_version.tar.gz: $(basename "$library"), patched, and debian/ of $top_entry, with a README"
        fi
        ;;
    libgcc-*-dev* | gcc-mingw-w64-*)
        has "GCC RUNTIME LIBRARY EXCEPTION" "Version 3.1, 31 March 2009" \
            "GNU GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007"
        ;;
    mingw-w64-*-dev)
        # ZPL 2.1, and gdtoa's notice (the number conversions), which
        # both ask to be given with a binary.
        has "Redistributions in binary form must reproduce the accompanying" \
            "Copyright: 1997-2001 Lucent Technologies" \
            "provided that the above copyright notice appear in all"
        ;;
    wasi-libc)
        # musl's MIT notice, and cloudlibc's BSD one, which asks to be
        # given with a binary.
        has "Copyright: 2005-2019 Rich Felker" "The above copyright notice and this permission notice shall be included" \
            "Copyright: 2015-2017 Nuxi" "2. Redistributions in binary form must reproduce the above copyright"
        ;;
    libclang-rt-*-dev-wasm32)
        has "LLVM Exceptions to the Apache 2.0 License" "University of Illinois at Urbana-Champaign"
        ;;
    *)
        fail "the program holds code of $package, and this check knows nothing of its license"
        ;;
    esac
done < "$scratch/packages"
echo "the notices hold what the licenses of $(wc -l < "$scratch/packages") packages ask"

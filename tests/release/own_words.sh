#!/bin/bash
# SPDX-License-Identifier: MIT
# Every script of the release, of the packaging and of the release checks
# (each executable file of release/, packaging/ and tests/release/), given a word that
# names a variable of its own and not one of its words, fails before it
# makes or removes anything, and says why on standard error: with
# scratch=DIR, where the scripts keep their scratch files and which they
# remove at their end, and release=DIR and lib=DIR, where they find each other.  DIR
# holds a file, which must stay, and the scripts' TMPDIR stays empty.
# Given --help, each shell script prints its words and ends with status 0;
# given a word twice, it fails before it makes anything.
#   own_words.sh source=DIR
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source=''
named_values "$@"
required source

victim=$scratch/victim
tmp=$scratch/tmp
find "$source/release" "$source/packaging" "$source/tests/release" -type f -perm -u+x \( -name '*.sh' -o -name '*.py' \) |
    sort > "$scratch/scripts"
[ -s "$scratch/scripts" ] || fail "no script in $source/release, $source/packaging or $source/tests/release"
# A shell script that is not executable is one that the others source,
# and says so to shellcheck; any other would be left out here unseen.
find "$source/release" "$source/packaging" "$source/tests/release" -type f ! -perm -u+x -name '*.sh' |
    sort > "$scratch/sourced"
while IFS= read -r script; do
    grep -q '^# shellcheck shell=bash' "$script" ||
        fail "${script#"$source/"} is not executable, and is no file that the scripts source (# shellcheck shell=bash)"
done < "$scratch/sourced"
tried=0
while IFS= read -r script; do
    name=${script#"$source/"}
    for word in scratch release lib; do
        rm -rf "$victim" "$tmp"
        mkdir -p "$victim" "$tmp"
        echo kept > "$victim/file"
        status=0
        (cd "$tmp" && TMPDIR=$tmp "$script" "$word=$victim" < /dev/null > "$scratch/out" 2> "$scratch/err") || status=$?
        [ "$status" != 0 ] || fail "$name $word=DIR succeeded"
        [ -s "$scratch/err" ] || { cat "$scratch/out"; fail "$name $word=DIR failed ($status) and said nothing on standard error"; }
        # A shell script names the word it does not take; a Python one takes
        # its words in their places, and finds no file or folder there.
        case $script in
        *.sh) grep -qF "takes no word $word=$victim" "$scratch/err" ||
            { cat "$scratch/err"; fail "$name $word=DIR failed for another reason"; } ;;
        esac
        [ "$(cat "$victim/file" 2> /dev/null)" = kept ] || fail "$name $word=DIR removed or changed DIR"
        [ "$(find "$victim" -mindepth 1 | wc -l)" = 1 ] || fail "$name $word=DIR made files in DIR"
        [ -z "$(find "$tmp" -mindepth 1 -print -quit)" ] || fail "$name $word=DIR made files: $(find "$tmp" -mindepth 1)"
        echo "$name $word=DIR: $(head -n 1 "$scratch/err")"
        tried=$((tried + 1))
    done
    # And a shell script's --help prints its words, and ends with status 0.
    case $script in
    *.sh)
        rm -rf "$tmp" && mkdir -p "$tmp"
        (cd "$tmp" && TMPDIR=$tmp "$script" --help < /dev/null > "$scratch/out" 2> "$scratch/err") ||
            { cat "$scratch/err"; fail "$name --help failed"; }
        grep -q "^  $(basename "$script")\( \|\$\)" "$scratch/out" ||
            { cat "$scratch/out"; fail "$name --help does not print its words"; }
        [ -z "$(find "$tmp" -mindepth 1 -print -quit)" ] || fail "$name --help made files"
        # A word given twice is refused, not taken at its last value.
        if (cd "$tmp" && TMPDIR=$tmp "$script" require_all=OFF require_all=ON < /dev/null > "$scratch/out" 2> "$scratch/err"); then
            fail "$name took require_all= twice"
        fi
        grep -qF "given twice" "$scratch/err" || { cat "$scratch/err"; fail "$name did not refuse a word given twice"; }
        [ -z "$(find "$tmp" -mindepth 1 -print -quit)" ] || fail "$name made files with a word given twice" ;;
    esac
done < "$scratch/scripts"
echo "$tried refusals, each before anything was made or removed, each with its reason on standard error;" \
    "each shell script's --help printed its words, and each refused a word given twice"

#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the Windows zip of a build as a Windows user would take it: its
# checksum, its members in one folder, text files with CR LF line ends, a
# README for Windows users, the manual as plain text, and the stripped exe with its header, the DLLs it imports,
# its manifest and its version resource; the notices of what it links in.
# The packages are the build's, or those made again of it in PACKAGES_IN (the
# signed ones, tests/release/authenticode.sh).
#   check.sh build=DIR tests=TEST_BINARY [packages_in=DIR]
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' packages_in=''
named_values "$@"
required build tests
read_facts "$build"
packages_in=${packages_in:-$build}
name=$package_zip
top=${name%.zip}
zip=$packages_in/$name

echo "== the checksum"
(cd "$packages_in" && sha256sum -c "$name.sha256")

echo "== the members, in this order, in one folder"
# Each language's README, by the name it declares, and manual.
translated_manuals=()
for lang in "${languages[@]}"; do translated_manuals+=("absval.$lang.txt"); done
LC_ALL=C sort <<LIST | archive_holds "$zip"
$top/
$top/CHANGELOG.txt
$top/LICENSE.txt
$top/README.txt
$top/THIRD-PARTY-NOTICES.txt
$top/absval.exe
$top/absval.txt
$(for text in "${language_readmes[@]}" "${translated_manuals[@]}"; do echo "$top/$text"; done)
LIST
unzip -q "$zip" -d "$scratch/unpacked"
ln -s "$scratch/unpacked/$top" "$scratch/zip"

echo "== text files with CR LF line ends"
for text in CHANGELOG.txt LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt absval.txt "${language_readmes[@]}" "${translated_manuals[@]}"; do
    file=$scratch/zip/$text
    lines=$(wc -l < "$file")
    crlf=$(grep -c $'\r$' "$file") || fail "$text has no CR LF line end"
    if [ "$lines" -eq 0 ] || [ "$lines" != "$crlf" ]; then fail "$text: $crlf of $lines lines end in CR LF"; fi
    # shellcheck disable=SC2310 # it fails the check itself; its status says whether the mark is there
    if windows_text_marked "$file"; then
        # The checks below read its text, after the mark.
        tail -c +4 "$file" > "$scratch/text" && cat "$scratch/text" > "$file"
    fi
done
grep -q "^MIT License" "$scratch/zip/LICENSE.txt" || fail "LICENSE.txt is not the MIT License"
# The manuals, texts for Windows, break no word at a line end: a line may
# end in a hyphen only where the page's own word has it ("floating-point").
for text in absval.txt "${translated_manuals[@]}"; do
    tr -d '\r' < "$scratch/zip/$text" |
        awk 'broken != "" { split($1, next_word, /[^[:alnum:]-]/); print broken next_word[1] }
             { broken = ""; if (match($0, /[[:alpha:]]+-$/)) broken = substr($0, RSTART) }' > "$scratch/broken"
    while IFS= read -r word; do
        grep -qF -- "$word" "$build/$text.mdoc" || fail "$text breaks a word at a line end: $word"
    done < "$scratch/broken"
done
# The READMEs are for Windows users, in English and in each language, as
# po/LANG.po translates the English: the version, the dialogue at the
# prompt of the installer's folder, how to start and check it, that a
# double-clicked window closes at once where no number is read; each of
# the English titles, underlined to its length in characters, in any
# locale; nothing of building or of Linux packages.
prompt="C:\\$windows_folder\\absval>"
readmes=("README.txt:absval $version for Windows:the window closes before the result can be")
for i in "${!languages[@]}"; do
    title=$(translation "${languages[i]}" "absval @PROJECT_VERSION@ for Windows" | sed -n 1p)
    closes=$(translation "${languages[i]}" "the window closes before the result can be" | tr -s ' ')
    readmes+=("${language_readmes[i]}:${title//@PROJECT_VERSION@/$version}:$closes")
done
titles=$(grep -cE '^(=+|-+)$' "$source_dir/doc/README-windows.txt.in")
for readme in "${readmes[@]}"; do
    IFS=: read -r text title closes <<< "$readme"
    first=$(tr -d '\r' < "$scratch/zip/$text" | sed -n 1p)
    [ "$first" = "$title" ] || fail "$text's title is \"$first\", not \"$title\""
    underlined=0 above=''
    while IFS= read -r line; do
        if [[ $line =~ ^(=+|-+)$ ]]; then
            # Its characters, as UTF-32 has four bytes for each.
            length=$(printf '%s' "$above" | iconv -f UTF-8 -t UTF-32LE | wc -c)
            [ "$length" = $((${#line} * 4)) ] || fail "$text's title \"$above\" is not underlined to its length"
            underlined=$((underlined + 1))
        fi
        above=$line
    done < <(tr -d '\r' < "$scratch/zip/$text")
    [ "$underlined" = "$titles" ] || fail "$text has $underlined titles, where the English has $titles"
    tr -d '\r' < "$scratch/zip/$text" | tr '\n' ' ' | tr -s ' ' > "$scratch/words"
    for line in "$title" "$prompt absval.exe" " geef de waarde van een reeel getal " "$closes" \
                "certutil -hashfile $name SHA256" "$top.msi"; do
        grep -qF -- "$line" "$scratch/zip/$text" || grep -qF -- "$line" "$scratch/words" ||
            fail "$text has no \"$line\""
    done
    if grep -nwE "apt|apt-get|dpkg|cmake|rpm|sudo" "$scratch/zip/$text"; then
        fail "$text speaks of Linux or of building"
    fi
done
# Each README's paragraphs are filled to 72 columns once the version and
# the file names are in them: no line of a paragraph or of a list's item
# is longer, and none could have taken the first word of the line after
# it.  A title and a block indented by four spaces are as they are.
filled() {
    local LC_ALL=C.UTF-8 text=$1 line above='' word
    while IFS= read -r line; do
        if [[ -n $line && $line != "    "* && ! $line =~ ^(=+|-+)$ ]]; then
            [ "${#line}" -le 72 ] || fail "$text has a line longer than 72 characters: $line"
            word=${line#"${line%%[! ]*}"}
            word=${word%% *}
            if [ -n "$above" ] && [[ $line != "- "* ]] && [ $((${#above} + 1 + ${#word})) -le 72 ]; then
                fail "$text breaks a line before a word that fits on it: \"$above\" / \"$line\""
            fi
            above=$line
        else
            above=''
        fi
    done < <(tr -d '\r' < "$scratch/zip/$text")
}
for text in README.txt "${language_readmes[@]}"; do filled "$text"; done
# The manual as plain text for Windows: its sections, in English and in
# each language, as po/LANG.po translates them, no troff, no overstriking,
# nothing of a Unix manual (its header, a shell's prompt, the pages of SEE
# ALSO), and a Command Prompt's example; its NAME line as whatis shows
# the page's, "absval - " and its description, which a translation has in
# UTF-8, as po/LANG.po has it.
manuals=("absval.txt:NAME:SYNOPSIS:DESCRIPTION:EXIT STATUS:EXAMPLES")
IFS=: read -ra english <<< "${manuals[0]#*:}"
name_lines=("$(name_line "$build")")
for lang in "${languages[@]}"; do
    manual=absval.$lang.txt
    for section in "${english[@]}"; do manual+=:$(translation "$lang" "$section"); done
    manuals+=("$manual")
    name_lines+=("absval - $(translation "$lang" "${name_lines[0]#absval - }")")
done
for i in "${!manuals[@]}"; do
    text=${manuals[i]%%:*}
    tr -d '\r' < "$scratch/zip/$text" | grep -xF -- "     ${name_lines[i]}" > /dev/null ||
        fail "$text has no NAME line \"${name_lines[i]}\""
done
for manual in "${manuals[@]}"; do
    text=${manual%%:*}
    IFS=: read -ra sections <<< "${manual#*:}"
    for section in "${sections[@]}"; do
        grep -q "^$section"$'\r$' "$scratch/zip/$text" || fail "$text has no $section"
    done
    if LC_ALL=C grep -q $'[\b\033]\\|^\\.[A-Z][a-z] ' "$scratch/zip/$text"; then
        fail "$text holds troff requests or terminal control characters"
    fi
    if grep -nE 'General Commands Manual|^ +\$ |printf\(3\)|scanf\(3\)' "$scratch/zip/$text"; then
        fail "$text speaks of Unix"
    fi
    grep -qF "$prompt echo 16777217| absval.exe" "$scratch/zip/$text" || fail "$text has no Command Prompt example"
done

echo "== the notices of what the exe holds"
"$lib/notices.sh" map="$build/absval.map" notices="$scratch/zip/THIRD-PARTY-NOTICES.txt"

echo "== the exe"
exe=$scratch/zip/absval.exe
file "$exe" > "$scratch/file"
grep -qF "$pe_kind" "$scratch/file" || fail "not a $pe_kind: $(cat "$scratch/file")"
size=$(stat -c %s "$exe")
echo "absval.exe: $size bytes"
[ "$size" -le 102400 ] || fail "absval.exe is larger than 100 KB"
"$objdump" -t "$exe" > "$scratch/symbols"
grep -q "no symbols" "$scratch/symbols" || fail "absval.exe is not stripped"
cmake -DOBJDUMP="$objdump" -DFILE="$exe" "-DALLOWED=$imports_allowed" "-DFORBIDDEN_SYMBOLS=$forbidden_symbols" \
    -P "$lib/imports.cmake"
cmake -DOBJDUMP="$objdump" -DWINDRES="$windres" -DFILE="$exe" -DVERSION="$version" \
    -DARCHITECTURE="$manifest_architecture" -DPE_KIND="$pe_kind" -P "$lib/exe.cmake"

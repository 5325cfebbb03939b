#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # the build's facts, which read_facts assigns
# Checks the web page's zip as a user takes it: its checksum, its one
# folder and members, no more than 400 KB, a page that names no file
# outside its folder, the license and the notices of what it holds; then
# the dialogue in the page, typed in headless Chromium and Firefox through
# puppeteer-core (web/page-test.mjs), with the page opened from the file
# system and from a plain web server on 127.0.0.1.  A screenshot of the
# first dialogue is kept in the build tree, web-page-BROWSER.png.  With
# PROVED, the build whose page the whole test ran, the page's script
# (its program and its line editor) must be that build's, byte for byte,
# and the browsers then run one dialogue, which shows that it runs.
#   check.sh build=DIR tests=TEST_BINARY [proved=DIR]
# shellcheck source=../../lib/common.sh
source "$(dirname "$0")/../../lib/common.sh"
build='' tests='' proved=''
named_values "$@"
required build tests
read_facts "$build"
[ -n "${package_web:-}" ] || fail "the build of $target made no web page; its configure says why"
zip=$build/$package_web
name=${package_web%.zip}
node=${emulator[0]}
for module in puppeteer-core axe-core; do
    [ -d "$source_dir/web/node_modules/$module" ] ||
        fail "the page's test takes $module from npm: npm ci --prefix $source_dir/web"
done

echo "== the checksum"
(cd "$build" && sha256sum -c "$name.zip.sha256")

echo "== the members"
archive_holds "$zip" <<LIST
$name/
$name/LICENSE.txt
$name/THIRD-PARTY-NOTICES.txt
$name/absval.js
$name/icon-192.png
$name/icon-512.png
$name/index.html
$name/manifest.webmanifest
$name/sw.js
$name/xterm.js
LIST
size=$(stat -c %s "$zip")
[ "$size" -le 409600 ] || fail "the zip is $size bytes, more than 400 KB"
echo "$size bytes"
unzip -q "$zip" -d "$scratch"
top=$scratch/$name
cmp -s "$top/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt is not the project's"
# The page reads its own files, and nothing from elsewhere: its icon is
# its own, so that a browser asks a server for no favicon.ico.
grep -oE '(src|href)="[^"]*"' "$top/index.html" | sort -u > "$scratch/references"
diff -u - "$scratch/references" <<LIST || fail "index.html names other files than its own"
href="icon-192.png"
href="manifest.webmanifest"
src="absval.js"
src="xterm.js"
LIST
for phrase in "Rich Felker" "wasi-libc" "xterm.js, the terminal of the page" "in the file LICENSE.txt beside this" \
        "Version: $(sed -n 's/^ *"version": "\(.*\)",$/\1/p' "$source_dir/web/node_modules/@xterm/xterm/package.json")"; do
    grep -qF "$phrase" "$top/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt lacks \"$phrase\""
done
"$lib/notices.sh" map="$build/absval.map" notices="$top/THIRD-PARTY-NOTICES.txt"

dialogues=all
if [ -n "$proved" ]; then
    cmp "$top/absval.js" "$proved/web/absval.js" || fail "the page's script is not that of $proved, whose page was tested"
    dialogues=one
    echo "the page's script is that of $proved: one dialogue in each browser"
fi

echo "== the dialogue in the page"
serve "$top" url
for browser in chromium firefox-esr; do
    executable=$(command -v "$browser") || fail "no $browser"
    short=${browser%-esr}
    for page in "file://$top/index.html" "$url/index.html"; do
        echo "-- $browser, $page"
        "$node" "$source_dir/web/page-test.mjs" "--browser=$short" "--executable=$executable" "--url=$page" \
            "--dialogues=$dialogues" \
            "--screenshot=$build/web-page-$short.png"
    done
done

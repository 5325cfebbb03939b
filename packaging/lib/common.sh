#!/bin/bash
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script of the packaging, the release and the release
# checks: strict mode, so that a command that fails fails the script, and
# says so on standard error, also inside a function;
# a scratch directory, every tool's TMPDIR, removed at exit, when every job
# the check started in the background has ended (a check leaves nothing
# running); and the helpers that the checks share, each with its words and
# what it does said above it.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO of $0: $BASH_COMMAND (exit $?)" >&2' ERR
# The scratch directory is made in the TMPDIR that ctest gives, the
# checks' own folder in the build tree, and is the TMPDIR of every tool the
# check starts: what a tool leaves there (lintian does) goes with it.
[ -z "${TMPDIR:-}" ] || mkdir -p "$TMPDIR"
scratch=$(mktemp -d)
# What the checks that share that folder share (wine-prefix.sh's prefix
# to copy); without one, the check's own.
# shellcheck disable=SC2034 # wine-prefix.sh's
shared=${TMPDIR:-$scratch}
export TMPDIR=$scratch
# What the check stops at its end, before it waits for its jobs: each a
# command that at_exit added (a server, a gpg-agent, a wineserver), in
# their order.
at_exit_commands=()
#   at_exit COMMAND
at_exit() {
    at_exit_commands+=("$1")
}
run_at_exit() {
    local command
    for command in "${at_exit_commands[@]}"; do eval "$command" || true; done
    wait
    rm -rf "$scratch"
}
trap run_at_exit EXIT
# Says why the check fails, on standard error, and ends it.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The folders that the scripts reach each other in: the sourcing script's
# own, this library's, the kinds' and channels' (packaging/) and the
# release's (release/).
# shellcheck disable=SC2034 # the sourcing scripts'
here=$(cd "$(dirname "$0")" && pwd)
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC2034 # the sourcing scripts'
packaging=$(cd "$lib/.." && pwd)
# shellcheck disable=SC2034 # the sourcing scripts'
release=$(cd "$lib/../../release" && pwd)
# Whether a test that cannot run fails (ABSVAL_REQUIRE_ALL_TESTS), which
# every check is told: require_all=ON or OFF.
require_all=OFF

# Prints what the running script does and the words that it takes: its
# header, the comment at its top.
usage() {
    sed -n '2,/^[^#]/p' "$0" | sed -e '/^[^#]/d' -e '/^# SPDX-License-Identifier/d' -e '/^# shellcheck /d' \
        -e 's/^# \{0,1\}//'
}

# Sets the variables that a check's words NAME=VALUE name, each of which
# the check has set itself (to its default, or empty) after it sourced
# this file; an array takes each of its words in turn (pair=a:b pair=c:d
# ...), any other word only once.  -h or --help prints the check's words
# (usage) and ends it.  Any other word fails the check before it makes
# or removes anything, also one that names a variable of this file's
# (scratch, here, lib, packaging, release) or of the environment: such a
# word would steer what the check removes at its end, or which scripts
# it runs.
#   build= version= pair=()
#   named_values "$@"
named_values() {
    local _word _name
    for _word in "$@"; do
        case $_word in -h | --help) usage; exit 0 ;; esac
    done
    for _word in "$@"; do
        _name=${_word%%=*}
        if [[ $_word != *=* || ! $_name =~ ^[a-z][a-z0-9_]*$ || $own_variables == *" $_name "* ]] ||
            ! declare -p "$_name" > /dev/null 2>&1; then
            fail "$0 takes no word $_word"
        fi
    done
    local _given=' '
    for _word in "$@"; do
        _name=${_word%%=*}
        if [[ $(declare -p "$_name") == "declare -a"* ]]; then
            local -n _array=$_name
            _array+=("${_word#*=}")
            unset -n _array
        else
            [[ $_given != *" $_name "* ]] || fail "$0 takes the word $_name= once, and it was given twice"
            _given+="$_name "
            printf -v "$_name" '%s' "${_word#*=}"
        fi
    done
    case $require_all in ON | OFF) ;; *) fail "require_all is ON or OFF, not $require_all" ;; esac
}

# Fails unless each variable NAME has a value.
#   required NAME...
required() {
    local _name
    for _name in "$@"; do
        [ -n "${!_name:-}" ] || fail "$0 needs $_name=VALUE"
    done
}

# Reads the facts of the build in DIR, which its configure wrote
# (cmake/modules/facts.cmake), into the check's variables: version,
# processor, emulator, test_words, package_<kind> and the rest.
#   read_facts DIR
read_facts() {
    local file=$1/absval-facts.sh
    [ -s "$file" ] || fail "no facts of a build in $1 ($file)"
    # shellcheck source=/dev/null
    source "$file"
    if [ -z "${target:-}" ] || [ -z "${version:-}" ]; then fail "$file names no target and version"; fi
}

# Sets the variable OUT to the fact NAME of the build in DIR (an array's
# words joined with blanks; empty where the build states no such fact),
# read in a subshell, so that no fact of one build stays for the next.
#   build_fact DIR NAME OUT
build_fact() {
    [[ $2 =~ ^[a-z][a-z0-9_]*$ ]] || fail "build_fact: no fact is named $2"
    local -n _fact_out=$3
    _fact_out=$(unset "$2"; read_facts "$1"; eval "printf '%s' \"\${$2[*]-}\"")
}

# Prints the name of each package that the builds in DIR... make, as
# their facts name them, each of which has a bill of materials beside it
# in the release.  Fails where a kind that a build's target ships is not
# made.
#   packages_of DIR...
packages_of() {
    local dir kinds kind file
    for dir in "$@"; do
        build_fact "$dir" packages kinds
        for kind in $kinds; do
            build_fact "$dir" "package_$kind" file
            [ -n "$file" ] || fail "the build in $dir makes no $kind, which its target ships"
            echo "$file"
        done
    done
}

# Prints the path of each download of the build in DIR, whose facts were
# read last: the packages it makes, and the source of the C library that
# its static program links.  Fails where one is not made.
#   downloads_of DIR
# shellcheck disable=SC2154 # the facts' downloads
downloads_of() {
    local file
    [ "${#downloads[@]}" -gt 0 ] || fail "the facts of $1 name no download"
    for file in "${downloads[@]}"; do
        [ -s "$1/$file" ] || fail "$1 has no $file, which its facts name"
        echo "$1/$file"
    done
    if [ -n "$c_library_source_named_in" ]; then
        [ -s "$c_library_source_named_in" ] || fail "$1 has not made the source of its C library"
        file=$(basename "$(cat "$c_library_source_named_in")")
        [ -s "$1/$file" ] || fail "$1 has no $file, the source of its C library"
        echo "$1/$file"
    fi
}

# Makes DIR, empty, the folder that a package's check installs the
# package into: its installed program's dialogue tests, tests of their own
# (tests/release/CMakeLists.txt), start it there with DIR/launch, which
# the check writes with installed_launcher, and its removal is their
# cleanup.  Fails unless the facts' dialogue_tests select tests of the
# test binary TESTS, as the selection of those tests does.
#   installed_folder DIR TESTS
# shellcheck disable=SC2154 # the facts' dialogue_tests
installed_folder() {
    local count
    rm -rf "$1"
    mkdir -p "$1"
    "$2" --gtest_filter="$dialogue_tests" --gtest_list_tests > "$scratch/dialogue-tests.list"
    count=$(grep -c '^  ' "$scratch/dialogue-tests.list") || true
    [ "$count" -gt 0 ] || fail "no test of $2 is one of $dialogue_tests"
    echo "installed in $1, where the $count dialogue tests ($dialogue_tests) run the program"
}

# Writes DIR/launch, which starts the program it is given, with its
# words, after the words WORD: the installed program's launcher.
#   installed_launcher DIR WORD...
installed_launcher() {
    local dir=$1
    shift
    {
        echo '#!/bin/bash'
        printf 'exec'
        [ $# -eq 0 ] || printf ' %q' "$@"
        # shellcheck disable=SC2016 # the launcher's own words
        echo ' "$@"'
    } > "$dir/launch"
    chmod +x "$dir/launch"
}

# Runs the one test of the test binary that shows that an installed
# program runs, the facts' runs_tests, against a program, as the suite
# runs its target's (with its test_words) and with --require-all: for the
# checks that install a package again and again (a repository's upgrades,
# an upgrade, the installers side by side).  A package's own check has its
# installed program pass every dialogue test.
#   runs_the_dialogue TEST_BINARY WORD...
# shellcheck disable=SC2154 # the facts' runs_tests and test_words
runs_the_dialogue() {
    local tests=$1 log=$scratch/runs-the-dialogue.log
    shift
    "$tests" "$@" "${test_words[@]}" --require-all --gtest_filter="$runs_tests" --gtest_brief=1 > "$log" 2>&1 ||
        { cat "$log"; fail "$runs_tests failed"; }
    grep -qx '\[  PASSED  \] 1 test\.' "$log" || { cat "$log"; fail "the test binary ran no test $runs_tests"; }
    echo "passed: $runs_tests"
}

# Fails unless the other targets' builds in the developer build BUILD
# have none of the host's flags in their caches and made the programs, to
# the byte, of the builds in TESTED (the tree whose tests ran them): the
# host's flags would change them.
#   other_targets_untouched BUILD TESTED
other_targets_untouched() {
    local build=$1 tested=$2 cache program builds=0 same=0
    for cache in "$build"/targets/*/CMakeCache.txt; do
        [ -e "$cache" ] || fail "$build built no other target"
        grep -E '^CMAKE_(C|CXX)_FLAGS:|^CMAKE_EXE_LINKER_FLAGS:' "$cache" > "$scratch/cache-flags"
        if grep -v '=$' "$scratch/cache-flags"; then fail "$cache takes the host's flags"; fi
        builds=$((builds + 1))
    done
    for program in "$build"/targets/*/absval "$build"/targets/*/absval.exe "$build"/targets/*/absval.wasm; do
        [ -e "$program" ] || continue
        cmp "$program" "$tested/${program#"$build"/targets/}" || fail "$program is not the tested program"
        same=$((same + 1))
    done
    [ "$same" = "$builds" ] || fail "$same of the $builds other targets' builds made a program"
    echo "the $builds other targets' builds have none of the host's flags and made the tested programs"
}

# Waits for each background job PID:LOG, printing its log, and fails with
# MESSAGE unless every one succeeded.
#   wait_for_jobs MESSAGE PID:LOG...
wait_for_jobs() {
    local message=$1 job failed=''
    shift
    for job in "$@"; do
        wait "${job%%:*}" || failed=yes
        cat "${job#*:}"
    done
    [ -z "$failed" ] || fail "$message"
}

# Sets the variable OUT to the one of the builds DIR whose fact FACT is
# VALUE (its target, its winget architecture); fails where none is.
#   build_of FACT VALUE OUT DIR...
build_of() {
    local _fact=$1 _value=$2 _dir _named
    local -n _build_out=$3
    shift 3
    for _dir in "$@"; do
        build_fact "$_dir" "$_fact" _named
        if [ "$_named" = "$_value" ]; then
            _build_out=$_dir
            return 0
        fi
    done
    fail "no build whose $_fact is $_value among $*"
}

# Sets the array OUT to the packages of KIND of the builds DIR..., as the
# release's folder FOLDER holds them (FOLDER/releases/VERSION/NAME, of the
# version of the first build), each after "ARCHITECTURE:" where the fact
# ARCHITECTURE_FACT is given; fails where a build makes none.
#   release_packages KIND ARCHITECTURE_FACT FOLDER OUT DIR...
release_packages() {
    local _kind=$1 _architecture_fact=$2 _folder=$3 _dir _file _architecture _version
    local -n _packages=$4
    shift 4
    _packages=()
    build_fact "$1" version _version
    for _dir in "$@"; do
        build_fact "$_dir" "package_$_kind" _file
        [ -n "$_file" ] || fail "the build $_dir makes no $_kind"
        _file=$_folder/releases/$_version/$_file
        if [ -n "$_architecture_fact" ]; then
            build_fact "$_dir" "$_architecture_fact" _architecture
            [ -n "$_architecture" ] || fail "the build $_dir states no $_architecture_fact"
            _file=$_architecture:$_file
        fi
        _packages+=("$_file")
    done
}

# Fails unless ARCHIVE holds the members that standard input lists, in
# their order: of a tarball or a Debian package each member's mode, owner
# and path; of a zip its path.
#   archive_holds ARCHIVE <<LIST
archive_holds() {
    local members=$scratch/members
    case $1 in
    # GNU tar finds the compression of a tarball itself.
    *.tar.*) tar -tvf "$1" | awk '{ print $1, $2, $6 }' > "$members" ;;
    *.deb) dpkg-deb --contents "$1" | awk '{ print $1, $2, $6 }' > "$members" ;;
    *.zip) unzip -Z1 "$1" > "$members" ;;
    *) fail "$1 is no tarball (.tar.*), Debian package or zip, whose members archive_holds lists" ;;
    esac
    diff -u - "$members" || fail "$(basename "$1") holds other files"
}

# Gives TREE, a clone of SOURCE or its unpacked source tarball, the npm
# packages that the web page is made with, as npm ci installed them in
# SOURCE from web/package-lock.json (where a rebuilder runs
# `npm ci --prefix web`); the checks fetch nothing.
#   npm_packages SOURCE TREE
npm_packages() {
    [ -d "$1/web/node_modules" ] || fail "$1 has no npm packages for the web page: npm ci --prefix $1/web"
    cp -a "$1/web/node_modules" "$2/web/"
}

# Makes the packages of the Windows build BUILD again, with cpack, in OUT,
# their absval.exe and the installer signed with Authenticode
# (cmake/scripts/cpack-authenticode.cmake): with the certificate CERT and
# its key KEY, timestamped by the authority at TIMESTAMP_URL or by the
# local one TIMESTAMP_CERT, TIMESTAMP_KEY.  cpack's output is in OUT.log.
#   signed_windows_packages BUILD OUT CERT KEY TIMESTAMP_URL TIMESTAMP_CERT TIMESTAMP_KEY
signed_windows_packages() {
    local made
    (cd "$1" && cpack -B "$2" -D CPACK_ABSVAL_CODE_SIGNING_CERT="$3" -D CPACK_ABSVAL_CODE_SIGNING_KEY="$4" \
        -D CPACK_ABSVAL_TIMESTAMP_URL="$5" -D CPACK_ABSVAL_TIMESTAMP_CERT="$6" -D CPACK_ABSVAL_TIMESTAMP_KEY="$7") \
        > "$2.log" 2>&1 || { cat "$2.log"; fail "cpack could not sign the packages of $1"; }
    made=("$2"/*.sha256)
    [ -e "${made[0]}" ] || fail "cpack made no package of $1"
    grep -q "absval.exe: signed with $3" "$2.log" || { cat "$2.log"; fail "cpack signed no absval.exe of $1"; }
}

# Fails unless FILE's Authenticode signature verifies as Windows checks
# it, with its certificate's chain and its timestamp's to the authorities
# of the PEM file CA; osslsigncode's report stays in $scratch/verify.log.
#   authenticode_verify FILE CA
authenticode_verify() {
    local status=0
    osslsigncode verify -CAfile "$2" -TSA-CAfile "$2" -in "$1" > "$scratch/verify.log" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$scratch/verify.log"; fail "osslsigncode verify fails for $1 ($status)"; }
    for line in "Signature verification: ok" "Timestamp Server Signature verification: ok"; do
        grep -qF "$line" "$scratch/verify.log" || { cat "$scratch/verify.log"; fail "$1: no \"$line\""; }
    done
}

# Fails unless the Windows text FILE is marked as Notepad before Windows
# 10 1903 needs to read it: one that holds characters beyond ASCII is
# UTF-8 and starts with a UTF-8 byte order mark, an ASCII one has none.
# Returns 0 where it has the mark.
#   windows_text_marked FILE
windows_text_marked() {
    local starts name
    name=$(basename "$1")
    starts=$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')
    if LC_ALL=C grep -q '[^ -~'$'\t\r'']' "$1"; then
        [ "$starts" = efbbbf ] || fail "$name holds characters beyond ASCII and starts with no UTF-8 byte order mark"
        iconv -f UTF-8 -t UTF-8 "$1" > /dev/null || fail "$name is not UTF-8"
        echo "$name: UTF-8 with a byte order mark"
        return 0
    fi
    [ "$starts" != efbbbf ] || fail "$name is ASCII and starts with a byte order mark"
    return 1
}

# Prints the translation, in po/LANG.po of the source tree whose facts
# were read last, of the English text TEXT, or where no message is TEXT,
# of the one message that holds it: its lines joined, as gettext's msgexec
# gives it.  What a check expects of a translated text comes from there.
# Fails where no one message is found.
#   translation LANG TEXT
# shellcheck disable=SC2016,SC2154 # msgexec's command's own words; the facts' source_dir
translation() {
    local po=$source_dir/po/$1.po text count
    [ -s "$po" ] || fail "no translation $po"
    text=$(LC_ALL=C.UTF-8 msgexec -i "$po" bash -c '[ "$MSGEXEC_MSGID" != "$0" ] || cat' "$2")
    if [ -z "$text" ]; then
        count=$(LC_ALL=C.UTF-8 msgexec -i "$po" bash -c '[[ $MSGEXEC_MSGID != *"$0"* ]] || echo' "$2" | wc -l)
        [ "$count" = 1 ] || fail "$count messages of $po hold \"$2\", not one"
        text=$(LC_ALL=C.UTF-8 msgexec -i "$po" bash -c '[[ $MSGEXEC_MSGID != *"$0"* ]] || cat' "$2")
    fi
    [ -n "$text" ] || fail "$po does not translate \"$2\""
    printf '%s\n' "$text"
}

# Fails unless whatis and apropos find each translated manual page as its
# reader looks for it: lexgrog, with which mandb reads a page's NAME
# line, reads it as po/LANG.po translates the English page's, in UTF-8
# (groff's escape \[u00EB] would stay "re[u00EB]el"), and apropos -L
# LANG, in the locale that the language declares and with the man
# database that mandb makes of the tree, finds absval by every word of
# that line.  DIR is a man tree (man1/, LANG/man1/), or a tarball's top
# folder (absval.1, LANG/absval.1), which it lays out as the man tree
# that a user copies the pages into.
#   manual_pages_found DIR
# shellcheck disable=SC2154 # the facts' languages and language_locales
manual_pages_found() {
    local man=$1 english line summary i lang locale words
    if [ -e "$1/absval.1" ]; then
        man=$scratch/man-tree
        mkdir -p "$man/man1"
        cp "$1/absval.1" "$man/man1/"
        for lang in "${languages[@]}"; do
            mkdir -p "$man/$lang/man1"
            cp "$1/$lang/absval.1" "$man/$lang/man1/"
        done
    fi
    english=$(name_line "$man/man1")
    [[ $english == "absval - "* ]] || fail "lexgrog reads the English page's NAME line as \"$english\""
    printf 'MANDB_MAP %s %s\n' "$man" "$scratch/man-db" > "$scratch/man_db.conf"
    mkdir -p "$scratch/man-db"
    mandb --quiet --config-file="$scratch/man_db.conf" "$man" ||
        fail "mandb could not make the man database of $man"
    for i in "${!languages[@]}"; do
        lang=${languages[i]} locale=${language_locales[i]}
        summary=$(translation "$lang" "${english#absval - }")
        line=$(name_line "$man/$lang/man1")
        [ "$line" = "absval - $summary" ] ||
            fail "lexgrog reads the NAME line of the page of $lang as \"$line\", not \"absval - $summary\""
        read -ra words <<< "$summary"
        LANG=$locale LC_ALL=$locale MANPATH=$man apropos --config-file="$scratch/man_db.conf" -L "$lang" \
            --and "${words[@]}" > "$scratch/apropos" 2>&1 || true
        # apropos pads the name to a column.
        sed 's/^absval (1)  *- /absval (1) - /' "$scratch/apropos" > "$scratch/apropos.line"
        grep -qxF "absval (1) - $summary" "$scratch/apropos.line" ||
            fail "apropos -L $lang ${words[*]} finds no absval (1) - $summary: $(cat "$scratch/apropos")"
        echo "whatis and apropos find the page of $lang: absval (1) - $summary"
    done
}
# Prints the NAME line of the manual page absval.1 (or absval.1.gz) in
# DIR as lexgrog reads it.
#   name_line DIR
name_line() {
    local page line
    # The page as it is, or compressed as a package installs it.
    page=$1/absval.1
    [ -e "$page" ] || page=$1/absval.1.gz
    [ -e "$page" ] || fail "$1 holds no manual page absval.1"
    lexgrog "$page" > "$scratch/lexgrog" || fail "lexgrog finds no NAME line in $page: $(cat "$scratch/lexgrog")"
    line=$(cat "$scratch/lexgrog")
    line=${line#"$page: \""}
    printf '%s\n' "${line%\"}"
}

# Makes FILE, a gzipped tarball of a clean root of this machine's Debian
# release: its minimal base, as piuparts takes it, made with mmdebstrap
# from the archive that apt installs from here (debian_archive).
#   debian_root FILE
debian_root() {
    debian_archive
    mmdebstrap --quiet --variant=minbase "$codename" "$1" "$sources"
}

# Sets codename to this machine's Debian release, sources to the file of
# apt's sources that names its archive, and mirror to the archive, from
# which a clean root of that release is made (debian_root).
#   debian_archive
debian_archive() {
    local file
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ -n "$codename" ] || fail "/etc/os-release names no release"
    sources=
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
        if [ -f "$file" ] && grep -qE "^(URIs: *|deb +)[a-z]+://[^ ]*/debian/?( |$)" "$file"; then
            sources=$file
            break
        fi
    done
    [ -n "$sources" ] || fail "no apt sources of the Debian archive on this machine"
    mirror=$(sed -nE "s|^(URIs: *\|deb +)([a-z]+://[^ ]*/debian)/?( .*)?$|\2|p" "$sources" | head -n 1)
    echo "Debian $codename from $mirror ($sources)"
}

# Makes a gpg home of the check's own, GNUPGHOME, whose agent is stopped
# at exit, with a throwaway signing key of the user ID USER_ID; sets the
# variable KEY to its fingerprint.
#   gnupg_of_its_own USER_ID KEY
gnupg_of_its_own() {
    local -n _made=$2
    export GNUPGHOME=$scratch/gnupg
    mkdir -m 700 "$GNUPGHOME"
    at_exit 'gpgconf --kill all'
    gpg --batch --passphrase '' --quick-gen-key "$1" ed25519 sign never 2> /dev/null
    _made=$(gpg --batch --list-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
    [ -n "$_made" ] || fail "gpg made no key"
}

# Sets the variable KEY, where it is empty, to the fingerprint of an
# OpenPGP key made in a gpg home of the check's own, which becomes
# GNUPGHOME (where it is given, it is a key of the caller's gpg that
# signed a published repository); and the associative array OTHER to
# someone else's, always made in a home of its own: [key] its
# fingerprint, [home] that home.
#   throwaway_keys KEY OTHER
throwaway_keys() {
    local -n _key=$1 _other=$2
    local home=$scratch/other-gnupg
    mkdir -m 700 "$home"
    gpg --homedir "$home" --batch --yes --passphrase '' \
        --quick-gen-key "someone else <someone-else@localhost>" rsa3072 sign never 2> /dev/null
    _other=([home]=$home [key]="$(gpg --homedir "$home" --batch --list-keys --with-colons |
        awk -F: '$1 == "fpr" { print $10; exit }')")
    if [ -z "$_key" ]; then
        export GNUPGHOME=$scratch/gnupg
        mkdir -m 700 "$GNUPGHOME"
        gpg --batch --passphrase '' --quick-gen-key "absval release check <release-check@localhost>" \
            rsa3072 sign never 2> /dev/null
        _key=$(gpg --batch --list-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
    fi
    if [ -z "$_key" ] || [ -z "${_other[key]}" ]; then fail "gpg made no keys"; fi
}

# Puts into the folder SITE, served at URL, the repository of KIND (apt or
# rpm) of the published release folder PUBLISHED, and its sources and
# key, the sources naming URL in place of the address it is published at.
#   published_repository KIND PUBLISHED SITE URL
published_repository() {
    local kind=$1 published=$2 site=$3 url=$4 file
    mkdir -p "$site"
    [ -d "$published/$kind" ] || fail "$published holds no $kind repository"
    cp -a "$published/$kind" "$site/"
    case $kind in
    apt) set -- absval.sources absval-archive-keyring.gpg ;;
    rpm) set -- absval.repo absval-archive-key.asc ;;
    esac
    for file in "$@"; do
        [ -s "$published/$file" ] || fail "$published holds no $file"
        cp "$published/$file" "$site/"
    done
    grep -qE "^(URIs: |baseurl=)[a-z]+://" "$site/$1" || fail "$1 names no address"
    sources_at "$url" "$site/$1"
    grep -qE "^(URIs: |baseurl=)$url/$kind\$" "$site/$1" || fail "$1 names no $kind repository"
}

# Makes the apt source or dnf repository FILE of a published release name
# URL in place of the address it is published at.
#   sources_at URL FILE
sources_at() {
    sed -i -E -e "s|^URIs: .*/apt\$|URIs: $1/apt|" -e "s|^baseurl=.*/rpm\$|baseurl=$1/rpm|" \
        -e "s|^gpgkey=.*/absval-archive-key.asc\$|gpgkey=$1/absval-archive-key.asc|" "$2"
}

# Serves the folder DIR on 127.0.0.1 with Python's http.server, on a port
# that it chooses, until the check ends; sets the variable URL to its
# address, and REQUESTS, where given, to its log, a line for each request
# as it is answered.  At the end, it also stops each gpg-agent that gpg,
# or dnf's check of a repository's signature, started for a gpg home in
# the scratch folder.
#   serve DIR URL [REQUESTS]
serve() {
    local -n _url=$2
    local port="" try log pid
    log=$(mktemp "$scratch/server.XXXXXX")
    if [ -n "${3:-}" ]; then
        local -n _requests=$3
        _requests=$log
    fi
    mkdir -p "$1"
    python3 -m http.server 0 --bind 127.0.0.1 --directory "$1" > "$log" 2>&1 &
    pid=$!
    at_exit "stop_served $pid"
    for try in $(seq 600); do
        port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$log")
        [ -z "$port" ] || break
        kill -0 "$pid" 2> /dev/null || { cat "$log"; fail "the server ended"; }
        [ "$try" = 600 ] || sleep 0.1
    done
    [ -n "$port" ] || fail "the server did not start: $(cat "$log")"
    _url=http://127.0.0.1:$port
}
# Stops the server PID, and the gpg-agents of the scratch folder.
#   stop_served PID
stop_served() {
    local home
    kill "$1" 2> /dev/null || true
    find "$scratch" \( -name pubring.kbx -o -name trustdb.gpg \) -printf '%h\n' 2> /dev/null | sort -u |
        while read -r home; do gpgconf --homedir "$home" --kill gpg-agent 2> /dev/null || true; done
}

# Sets the arrays THESE and NEXT to the packages of KIND of the builds
# BUILD... and of the next version's builds of the same targets, in
# NEXT_DIR/<target>; and the associative array ABOUT to what the checks
# need of the two builds whose fact ARCHITECTURE_FACT is ARCHITECTURE,
# this machine's: [old_version], [new_version], [old_epoch], [new_epoch]
# (the time of each version's build), [native_build] and [new_package].
# Fails where one is missing, or the next version is no other.
#   this_and_next THESE NEXT ABOUT KIND ARCHITECTURE_FACT ARCHITECTURE NEXT_DIR BUILD...
this_and_next() {
    local -n _these=$1 _next=$2 _about=$3
    local kind=$4 fact=$5 architecture=$6 next_dir=$7 dir target file arch file_next
    shift 7
    [ $# -gt 0 ] || fail "no build of a package of kind $kind"
    _these=() _next=() _about=()
    for dir in "$@"; do
        build_fact "$dir" "package_$kind" file
        build_fact "$dir" target target
        build_fact "$next_dir/$target" "package_$kind" file_next
        _these+=("$dir/$file")
        _next+=("$next_dir/$target/$file_next")
        build_fact "$dir" "$fact" arch
        [ "$arch" = "$architecture" ] || continue
        _about+=([native_build]=$dir [new_package]=$file_next)
        build_fact "$dir" version "_about[old_version]"
        build_fact "$dir" epoch "_about[old_epoch]"
        build_fact "$next_dir/$target" version "_about[new_version]"
        build_fact "$next_dir/$target" epoch "_about[new_epoch]"
    done
    [ -n "${_about[native_build]:-}" ] || fail "no build makes the $kind package of this machine, $architecture"
    [ "${_about[old_version]}" != "${_about[new_version]}" ] || fail "the next version is ${_about[new_version]} too"
    for file in "${_these[@]}" "${_next[@]}"; do [ -s "$file" ] || fail "no $file"; done
}

# Sets the associative array OUT to what the next version's check of
# the build BUILD upgrades from, which release.next_version keeps in the
# folder PREVIOUS: [version], the version of the packages there, and
# [package], the package of KIND among them, named as BUILD's in that
# version.
#   previous_package PREVIOUS BUILD KIND OUT
previous_package() {
    local -n _previous=$4
    local file this
    [ -s "$1/version" ] || fail "$1 names no version to upgrade from"
    build_fact "$2" "package_$3" file
    build_fact "$2" version this
    _previous=([version]="$(cat "$1/version")")
    _previous+=([package]="$1/${file//$this/${_previous[version]}}")
    [ -s "${_previous[package]}" ] || fail "no ${_previous[package]} to upgrade from"
}

# The variables of this file and of the environment, which no word of a
# check may set (named_values), but require_all, which every check takes:
# what the check declares after this is its own.
own_variables=" $(compgen -v | grep -vx require_all | tr '\n' ' ') own_variables "

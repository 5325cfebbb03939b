# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the installer checks, after common.sh: a 64-bit Wine prefix
# of the check's own, made with the loader WINE64, and its wineserver,
# which stays while programs come and go (one that ends between two of
# them loses the next one's connection: "recvmsg: Connection reset by
# peer") and is stopped at exit; start_menus, the folders that a
# per-machine shortcut may go to; and wine_start, wine_run and msiexec.
# No Mono or Gecko, whose installers would ask; no menu builder, which
# would write the Start menu's entries into the home directory as desktop
# files; and a home of the check's own, which check_home_untouched reads
# at the end.  The prefix and the home are in the folder wine_dir, the
# scratch folder unless the sourcing script names another, where a prefix
# made before is taken as it is.  A new prefix is a copy of one that
# wineboot made for all the checks that share a folder (common.sh's
# shared), once for each version of Wine: wineboot works long, and writes
# over a gigabyte, for each prefix it makes.  A script after which others
# use the prefix sets wine_stays once it has done its part: its server
# then stays, and the last script's exit stops it.
# shellcheck disable=SC2154 # scratch and wine64 are the sourcing script's
wine_dir=${wine_dir:-$scratch}
export WINEPREFIX=$wine_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export HOME=$wine_dir/home
wine_stays=''
stop_wine() {
    if [ -z "$wine_stays" ]; then { wineserver -k; wineserver -w; } 2> /dev/null || true; fi
}
at_exit stop_wine
# Runs a Windows program, its output in LOG, and sets status to its exit
# status.  Wine now and then ends a start without running the program at
# all, without a word or with "Application could not be started" (its
# loader's ShellExecuteEx), wineboot's too: such a start is made once
# more, saying so; one that the program itself failed is not.
wine_start() { # LOG PROGRAM ARG...
    local log=$1 try
    shift
    for try in 1 2; do
        status=0
        "$wine64" "$@" > "$log" 2>&1 || status=$?
        if [ "$status" = 0 ] || [ "$try" = 2 ]; then
            return 0
        fi
        if [ ! -s "$log" ]; then
            echo "($1 ended with $status without a word: started once more)" >&2
        elif grep -q "^Application could not be started" "$log"; then
            echo "($1 was not started: $(head -n 1 "$log"); started once more)" >&2
        else
            return 0
        fi
    done
}
# The same, its output in $scratch/wine-run.log.
wine_run() { # PROGRAM ARG...
    wine_start "$scratch/wine-run.log" "$@"
}

# Makes a prefix in DIR with wineboot, in the WINEPREFIX and HOME it is
# given, and stops what it started, its registry written.
made_in() { # DIR
    wineserver -p > "$1/wineserver.log" 2>&1
    wine_start "$1/wine.log" wineboot --init
    [ "$status" = 0 ] || { cat "$1/wine.log"; fail "wineboot failed"; }
    wineserver -k && wineserver -w
}
# Sets made to the folder of the prefix that the new ones copy, with the
# home it was made with, and makes it there where no check has made it
# whole (made/made says so), while the others wait.
made_prefix() {
    local lock version
    version=$("$wine64" --version)
    made=$shared/wine-prefix-${version//[^A-Za-z0-9.-]/_}
    exec {lock}> "$made.lock"
    flock "$lock"
    if [ ! -e "$made/made" ]; then
        rm -rf "$made"
        mkdir -p "$made/home" "$made/wineprefix"
        WINEPREFIX=$made/wineprefix HOME=$made/home made_in "$made"
        touch "$made/made"
    fi
    exec {lock}>&-
}
# The server, and what a program starts, outlive a script whose prefix
# stays: their output goes to a file of the prefix's folder.
if [ ! -d "$WINEPREFIX" ]; then
    made_prefix
    mkdir -p "$HOME"
    cp -a "$made/wineprefix" "$WINEPREFIX"
    # The user's folders that Wine links to the home it was made with.
    find "$WINEPREFIX/drive_c/users" -type l -lname "$made/home*" -print0 |
        while IFS= read -r -d '' link; do
            ln -sfn "$HOME$(readlink "$link" | sed "s|^$made/home||")" "$link"
        done
    if find "$WINEPREFIX" -type l -lname "$made*" | grep .; then fail "the copied prefix links to $made"; fi
    wineserver -p > "$wine_dir/wineserver.log" 2>&1
else
    # Its server may still run (wineserver then ends with status 2).
    status=0
    wineserver -p >> "$wine_dir/wineserver.log" 2>&1 || status=$?
    case $status in 0 | 2) ;; *) fail "wineserver -p failed ($status)" ;; esac
fi
# InstallScope perMachine sets ALLUSERS=1, for which Windows takes the
# Start menu of all users; Wine 8 takes the user's.
# shellcheck disable=SC2034 # the sourcing script's
start_menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
             "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")

# Runs msiexec on a package, silently, and sets status to its exit status.
# Windows Installer ends a refusal with 1603, of which Wine's exit status
# keeps the low byte, 67: such a start is not made again.
msiexec() { # /i|/x FILE
    local file=Z:${2//\//\\}
    status=0
    "$wine64" msiexec "$1" "$file" /qn > "$scratch/msiexec.log" 2>&1 || status=$?
    case $status in
    0 | 1603 | 67) ;;
    *)
        if [ ! -s "$scratch/msiexec.log" ]; then
            echo "(msiexec $1 ended with $status without a word: started once more)" >&2
            status=0
            "$wine64" msiexec "$1" "$file" /qn > "$scratch/msiexec.log" 2>&1 || status=$?
        fi
        ;;
    esac
}

# Fails where Wine wrote anything into the home directory.
check_home_untouched() {
    local left
    left=$(find "$HOME" -mindepth 1 | head -n 20)
    [ -z "$left" ] || fail "Wine wrote into the home directory: $left"
}

# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # the build's facts, which read_facts assigns
# The pacman of an empty root of its own, sourced by check.sh, remove.sh
# and upgrade.sh: pacman --root alone keeps its database, cache, log,
# keyring and hooks on the host, so they are kept in DIR, and the root,
# DIR/root, holds only what a package installs.  The architecture is the
# package's; a package is unsigned as makepkg makes it (a repository
# signs).  pacman installs only as root: a user who is not runs it as
# root of a user namespace.  Sets root and pacman, the command.
#   pacman_root DIR
pacman_root() {
    local dir=$1
    root=$dir/root
    mkdir -p "$root" "$dir/db" "$dir/cache" "$dir/gnupg" "$dir/hooks"
    cat > "$dir/pacman.conf" << CONF
[options]
RootDir = $root
DBPath = $dir/db/
CacheDir = $dir/cache/
LogFile = $dir/pacman.log
GPGDir = $dir/gnupg/
HookDir = $dir/hooks/
Architecture = $arch_architecture
SigLevel = Never
LocalFileSigLevel = Never
CONF
    pacman=(pacman --config "$dir/pacman.conf" --noconfirm --color never)
    [ "$(id -u)" = 0 ] || pacman=(unshare --user --map-root-user "${pacman[@]}")
}

# Fresh build roots of the running Debian release, as Debian's build daemons use: made by
# mmdebstrap --variant=buildd (the essential packages, apt and build-essential, nothing else)
# from the Debian archives of the host's apt sources, kept as a tarball between runs and made again
# when the host's package lists are newer than it. Downloaded packages stay in an apt archive
# cache beside it, so that a run downloads each package once. Sourced by the package tests.
# Needs root: the roots are entered with chroot, as a build daemon does.

cache="${TRIMVEL_PACKAGE_CACHE:-/var/cache/trimvel}"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:?}")"
arch="$(dpkg --print-architecture)"
base="$cache/buildd/$codename-$arch.tar"
archives="$cache/apt-archives/$codename-$arch"

# The test's script again as root, through sudo as the install step does (scripts/test hands
# what it wrote back to its user).
if [[ "$(id -u)" -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "the package tests build and test in chroot build roots, which needs root or sudo" >&2
        exit 1
    fi
    exec sudo --preserve-env=TRIMVEL_PACKAGE_CACHE,TRIMVEL_PACKAGE_JOBS,TRIMVEL_TEST_DISPLAYS \
        -- "$0" "$@"
fi

# The newest of the package lists apt keeps for the Debian archives of this release.
newest_lists() {
    "$here/../../scripts/debian-mirrors" --lists | xargs -r ls -t 2>/dev/null | head -n 1
}

# without_inherited_fds CMD...: runs CMD with stdin, stdout and stderr open and nothing else.
# mmdebstrap hands apt a pipe of its own as the hook `cat >&N`, which dash reads only for a
# one-digit N; every descriptor it inherits below that moves N up. ctest keeps its test log open
# on 3, the lock below is 9, whoever started the run may leave more, and Debian 13's mmdebstrap,
# whose hook gets 8 when it inherits nothing, then gets 10 or 11 and fails.
without_inherited_fds() {
    (
        for fd in /proc/self/fd/*; do
            fd="${fd##*/}"
            # 255 is bash's own copy of its script, closed on exec.
            if [[ $fd -gt 2 && $fd -ne 255 ]]; then
                exec {fd}>&-
            fi
        done
        exec "$@"
    )
}

# Makes the base tarball when it is missing or older than the host's package lists.
ensure_base() {
    mkdir -p "$cache/buildd" "$archives"
    exec 9>"$cache/buildd/$codename-$arch.lock"
    flock 9
    local lists
    lists="$(newest_lists)"
    if [[ -f "$base" && ( -z "$lists" || "$base" -nt "$lists" ) ]]; then
        echo "build root: $base (newer than the package lists${lists:+ $lists})"
        flock -u 9
        return
    fi
    local sources=()
    mapfile -t sources < <("$here/../../scripts/debian-mirrors")
    [[ ${#sources[@]} -gt 0 ]] || exit 1
    echo "build root: making $base from: ${sources[*]}"
    local log="$cache/buildd/$codename-$arch.log" attempt
    # A download cut off by the network fails mmdebstrap as a whole; one more try then.
    for attempt in 1 2; do
        if without_inherited_fds mmdebstrap --variant=buildd --mode=root --format=tar \
                --skip=cleanup/apt/lists --skip=essential/unlink \
                --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
                --setup-hook="sync-in $archives /var/cache/apt/archives/" \
                --customize-hook="sync-out /var/cache/apt/archives $archives" \
                "$codename" "$base.new" "${sources[@]}" >"$log" 2>&1; then
            break
        fi
        echo "mmdebstrap failed (attempt $attempt); the end of $log:"
        grep -v '^I:' "$log" | tail -n 15
        [[ $attempt -lt 2 ]] || exit 1
    done
    mv "$base.new" "$base"
    flock -u 9
}

# new_root DIR: a fresh build root in DIR (which must not exist).
new_root() {
    mkdir "$1"
    tar -C "$1" -xf "$base"
    cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# with_mounts ROOT CMD...: runs CMD on this machine while ROOT has /proc, /sys, /dev, a fresh
# /run and /dev/shm and the apt archive cache mounted, in a mount namespace of its own, so that
# every mount goes when CMD ends, however it ends.
with_mounts() {
    unshare --mount --propagation private -- bash -euc '
        root="$1" archives="$2"; shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount -t tmpfs -o mode=755 tmpfs "$root/run"
        mount --bind "$archives" "$root/var/cache/apt/archives"
        "$@"' bash "$1" "$archives" "${@:2}"
}

# in_root ROOT CMD...: runs CMD inside ROOT with a clean environment.
in_root() {
    with_mounts "$1" chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "${@:2}"
}

# one_built OUT PATTERN: the one file in OUT that PATTERN names (trimvel_*.deb, *.dsc), as a
# build in the clean root leaves it; fails when there is none or more than one.
one_built() {
    local found
    found=("$1"/$2)
    if [[ ${#found[@]} -ne 1 || ! -e "${found[0]}" ]]; then
        echo "expected one $2 in $1, found: ${found[*]}" >&2
        return 1
    fi
    echo "${found[0]}"
}

# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Fresh build roots of the running Debian release, as Debian's build daemons use: made by
# mmdebstrap --variant=buildd (the essential and required packages, apt and build-essential,
# nothing else) from the Debian archives of the host's apt sources, kept as a tarball between
# runs and made again when the host's package lists are newer than it; and beside them the
# minimal roots that the installed package is tested in (--variant=minbase, no build-essential),
# as piuparts and Debian's CI test it. Downloaded packages stay in an apt archive
# cache beside it, so that a run downloads each package once. Sourced by the package tests.
# Needs root: the roots are entered with chroot, as a build daemon does.
# shellcheck shell=bash

# $here is the folder of the test's script, which sources this one.
# shellcheck source=scripts/lib/root.sh disable=SC2154
source "$here/../../scripts/lib/root.sh"
cache="${TRIMVEL_PACKAGE_CACHE:-/var/cache/trimvel}"
codename="${os_codename:?this machine names no Debian release in /etc/os-release}"
arch="$(dpkg --print-architecture)"
# base_of VARIANT: the tarball of that mmdebstrap variant's root.
base_of() {
    if [[ "$1" == buildd ]]; then
        echo "$cache/buildd/$codename-$arch.tar"
    else
        echo "$cache/buildd/$codename-$arch-$1.tar"
    fi
}
archives="$cache/apt-archives/$codename-$arch"

# The test's script again as root; sudo asks nothing here, inside a test's timeout (scripts/test
# asks once at its start, and hands what the tests wrote back to its user).
root_ready || exit 1
become_root "$0" "$@"

# The newest of the package lists apt keeps for the Debian archives of this release.
newest_lists() {
    "$here/../../scripts/debian-mirrors" --lists | xargs -r ls -t 2>/dev/null | head -n 1
}

# ensure_base [VARIANT]: makes the base tarball of VARIANT (buildd when not given) when it is
# missing or older than the host's package lists.
ensure_base() {
    local variant="${1:-buildd}"
    local base
    base="$(base_of "$variant")"
    mkdir -p "$cache/buildd" "$archives"
    exec 9>"${base%.tar}.lock"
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
    local log="${base%.tar}.log" attempt
    # A download cut off by the network fails mmdebstrap as a whole; one more try then.
    for attempt in 1 2; do
        if without_inherited_fds mmdebstrap --variant="$variant" --mode=root --format=tar \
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

# new_root DIR [VARIANT]: a fresh root of VARIANT (buildd when not given) in DIR, for this run
# alone: it takes the lock beside DIR for as long as the calling shell lives, then removes what
# an earlier run left in DIR.
new_root() {
    lock_root "$1"
    rm -rf --one-file-system "$1"
    mkdir "$1"
    tar -C "$1" -xf "$(base_of "${2:-buildd}")"
    cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# with_mounts ROOT CMD...: runs CMD on this machine while ROOT has its mounts and the apt
# archive cache; every mount goes, and every process CMD started ends, when CMD ends.
with_mounts() {
    root_run --bind "$archives" /var/cache/apt/archives "$1" "${@:2}"
}

# in_root ROOT CMD...: runs CMD inside ROOT with a clean environment, the same way.
in_root() {
    root_enter --bind "$archives" /var/cache/apt/archives --env DEBIAN_FRONTEND=noninteractive \
        "$1" "${@:2}"
}

# one_built OUT PATTERN: the one file in OUT that PATTERN names (trimvel_*.deb, *.dsc), as a
# build in the clean root leaves it; fails when there is none or more than one.
one_built() {
    local found
    # shellcheck disable=SC2206  # PATTERN is a glob
    found=("$1"/$2)
    if [[ ${#found[@]} -ne 1 || ! -e "${found[0]}" ]]; then
        echo "expected one $2 in $1, found: ${found[*]}" >&2
        return 1
    fi
    echo "${found[0]}"
}

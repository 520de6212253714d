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
archives="$cache/apt-archives/$codename-$arch"

# use_release CODENAME: the roots that follow are of that Debian release (from the same mirror)
# instead of this machine's own.
use_release() {
    codename="$1"
    archives="$cache/apt-archives/$codename-$arch"
}
# base_of VARIANT: the tarball of that mmdebstrap variant's root.
base_of() {
    if [[ "$1" == buildd ]]; then
        echo "$cache/buildd/$codename-$arch.tar"
    else
        echo "$cache/buildd/$codename-$arch-$1.tar"
    fi
}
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
    mapfile -t sources < <("$here/../../scripts/debian-mirrors" "$codename")
    [[ ${#sources[@]} -gt 0 ]] || exit 1
    local options=()
    mapfile -t options < <(release_root_options "$codename")
    echo "build root: making $base from: ${sources[*]}"
    local log="${base%.tar}.log" attempt
    # A download cut off by the network fails mmdebstrap as a whole; one more try then.
    for attempt in 1 2; do
        if without_inherited_fds mmdebstrap --variant="$variant" --mode=root --format=tar \
                --skip=cleanup/apt/lists --skip=essential/unlink \
                --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
                --setup-hook="sync-in $archives /var/cache/apt/archives/" \
                --customize-hook="sync-out /var/cache/apt/archives $archives" "${options[@]}" \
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

# build_binaries ROOT LOG DSC JOBS [PROFILE [SUITE]]: builds the binary packages of the source
# package DSC (its files beside it) in a fresh build root in ROOT, with JOBS jobs and the build
# profile PROFILE (also set as a build option) when given, the log in LOG. As sbuild builds:
# as an unprivileged user, without a network (a namespace of its own, with only its loopback,
# down) and with a HOME that does not exist; sbuild itself cannot run here, as its unshare
# mode needs user namespaces, which a chroot refuses (as in the run on the other release).
# With SUITE, the package is first made a rebuild for that suite of the root's release, as
# Debian versions a backport: its own changelog entry, version ~bpoNN+1 (NN the release's
# number). Builds may run side by side: each installs its build dependencies while it holds
# the apt archive cache that they share.
build_binaries() {
    local root="$1" log="$2" dsc="$3" jobs="$4" profile="${5:-}" suite="${6:-}"
    new_root "$root"
    mkdir "$root/build"
    cp "$dsc" "$(dirname "$dsc")"/*.tar.* "$root/build/"
    cat >"$root/build/build.sh" <<'BUILD'
set -eu
name="$1" jobs="$2" profile="$3" suite="$4"
# shellcheck disable=SC2046  # the names, each once, without /proc's padding
echo network interfaces: $(tail -n +3 /proc/net/dev | cut -d: -f1)
test -e "$HOME" || echo "HOME $HOME does not exist"
dpkg-source -x "$name" src
cd src
if [ -n "$suite" ]; then
    version="$(dpkg-parsechangelog -SVersion)~bpo$(cut -d. -f1 /etc/debian_version)+1"
    {
        printf 'trimvel (%s) %s; urgency=medium\n\n  * Rebuild for %s.\n\n -- %s  %s\n\n' \
            "$version" "$suite" "$suite" "$(dpkg-parsechangelog -SMaintainer)" \
            "$(dpkg-parsechangelog -SDate)"
        cat debian/changelog
    } >debian/changelog.new
    mv debian/changelog.new debian/changelog
    echo "rebuilt for $suite as $version"
fi
export DEB_BUILD_OPTIONS="parallel=$jobs${profile:+ $profile}"
# The build's options stand in its log, as in a build daemon's: blhc reads from them how many
# jobs' lines may come between a compile's name and its command.
echo "DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS"
dpkg-buildpackage -us -uc -b ${profile:+-P$profile}
BUILD
    chown -R nobody:nogroup "$root/build"
    in_root "$root" sh -euc '
        apt-get update -qq
        flock /var/cache/apt/archives apt-get build-dep -y -qq --no-install-recommends \
            ${3:+--build-profiles="$3"} "/build/$1"
        echo "libgtest-dev: $(dpkg-query -W -f="\${db:Status-Status}" libgtest-dev 2>/dev/null \
            || echo not-installed)"
        cd /build
        unshare --net setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env HOME=/sbuild-nonexistent sh /build/build.sh "$@"
    ' sh "$(basename "$dsc")" "$jobs" "$profile" "$suite" >"$log" 2>&1
}

# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Reading this machine's release, becoming root and entering a root: one way each, sourced by
# the scripts and by the package tests.

# ---- This machine's release, read once ----

# Read by the scripts that source this one.
# shellcheck disable=SC1091,SC2034
{ read -r os_codename; read -r os_name; } < <(
    . /etc/os-release && printf '%s\n%s\n' "${VERSION_CODENAME:-}" "${PRETTY_NAME:-this release}")

# The releases the suite runs on, by codename, and the name each run calls its own. Debian 12 and
# 13 are supported; testing is run on request (scripts/test --release forky) and its Release file
# may be served past its Valid-Until date, which apt then refuses.
supported_releases=(bookworm trixie)
testing_release=forky
release_name() {
    case "$1" in
        bookworm) echo "Debian 12" ;;
        trixie) echo "Debian 13" ;;
        "$testing_release") echo "Debian testing ($1)" ;;
        *) return 1 ;;
    esac
}

# release_apt_config CODENAME: the apt settings, one a line, that a system of CODENAME needs
# here; for a root, release_root_options hands them to mmdebstrap, which keeps them in the root's
# apt configuration, so apt inside reads them too.
release_apt_config() {
    if [[ "$1" == "$testing_release" ]]; then
        echo 'Acquire::Check-Valid-Until "false";'
    fi
}
release_root_options() {
    local setting
    while read -r setting; do
        echo "--aptopt=$setting"
    done < <(release_apt_config "$1")
}

# ---- Becoming root ----

# The settings a run keeps when it becomes root, and hands on into the other release's root...
kept_settings=(CI TRIMVEL_TEST_DISPLAYS TRIMVEL_PACKAGE_JOBS)
# ...and this machine's folders, which it keeps through sudo but not into a root, whose own
# folders are elsewhere.
kept_folders=(TRIMVEL_RELEASE_ROOTS TRIMVEL_PACKAGE_CACHE)

# sudo that never asks: a password is asked for once, at the start of a run (root_ready --ask),
# never in the middle, inside a test's timeout.
sudo_n=(sudo -n "--preserve-env=$(IFS=,; echo "${kept_settings[*]},${kept_folders[*]}")" --)

is_root() {
    [[ $EUID -eq 0 ]]
}

# root_ready [--ask]: fails unless this run can become root without a question: as root, or
# through sudo that needs no password now. With --ask, sudo asks for it here when it must (sudo
# -v), and keeps it fresh while the shell that asked lives: once for a run, however deep.
root_ready() {
    is_root && return 0
    if ! command -v sudo >/dev/null 2>&1; then
        echo "error: this needs root, and sudo is not installed: run it as root" >&2
        return 1
    fi
    if ! sudo -n true 2>/dev/null; then
        if [[ "${1:-}" != --ask ]]; then
            echo "error: this needs root, and sudo asks for a password: run it as root, or run" \
                 "'sudo -v' just before (scripts/test asks once at its start)" >&2
            return 1
        fi
        echo "sudo is asked once now, for all that this run does as root"
        sudo -v || return 1
    fi
    if [[ "${1:-}" == --ask && -z "${TRIMVEL_SUDO_KEPT:-}" ]]; then
        export TRIMVEL_SUDO_KEPT=$$
        # sudo forgets a password after 15 minutes by default; a run takes longer.
        without_inherited_fds bash -c 'while sleep 20 && kill -0 "$1" 2>/dev/null; do
                                           sudo -n -v || exit 0
                                       done' keep-sudo "$$" </dev/null >/dev/null 2>&1 &
    fi
}

# become_root SCRIPT [ARG...]: runs SCRIPT again as root, with the kept settings and folders;
# returns at once when already root. root_ready comes first.
become_root() {
    is_root && return 0
    exec "${sudo_n[@]}" "$@"
}

# as_root CMD...: CMD as root, with the kept settings and folders. root_ready comes first.
as_root() {
    if is_root; then
        "$@"
    else
        "${sudo_n[@]}" "$@"
    fi
}

# without_inherited_fds CMD...: runs CMD with stdin, stdout and stderr open and nothing else.
# mmdebstrap hands apt a pipe of its own as the hook `cat >&N`, which dash reads only for a
# one-digit N, and each descriptor it inherits below that moves N up: ctest keeps its test log
# open on 3, a lock holds another, whoever started the run may leave more, and Debian 13's
# mmdebstrap, whose hook gets 8 when it inherits nothing, then gets 10 or 11 and fails.
without_inherited_fds() {
    (
        close_inherited_fds
        exec "$@"
    )
}

# close_inherited_fds: closes every descriptor of this shell above stderr.
close_inherited_fds() {
    local fd
    for fd in /proc/self/fd/*; do
        fd="${fd##*/}"
        # 255 is bash's own copy of its script, closed on exec.
        if [[ $fd -gt 2 && $fd -ne 255 ]]; then
            exec {fd}>&-
        fi
    done
}

# ---- A root of its own for each run ----

# lock_root DIR: takes the lock beside DIR (DIR.lock) for as long as the calling shell lives,
# so that two runs never share one root; says so while another run holds it, and waits.
lock_root() {
    local file="$1.lock" fd
    exec {fd}>>"$file"
    if ! flock -n "$fd"; then
        echo "waiting for another run to finish with $1 (it holds $file)"
        flock "$fd"
    fi
}

# ---- Roots kept between runs ----

_root_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Written into a root when it is complete, and at each upgrade.
root_stamp=/var/lib/trimvel-root-upgraded
# What a root of a release that the suite runs in holds from the start (make_root); whoever
# makes it first, the runs that share it find the same.
release_root_packages=ca-certificates,git,locales,rsync,sudo

# make_root DIR SUITE PACKAGES [MMDEBSTRAP_OPTION...]: makes a root of the Debian SUITE in DIR
# with mmdebstrap, from the archives apt already uses for this machine, with PACKAGES (comma-
# separated) in it and the options SUITE needs (release_root_options), unless DIR holds one
# already. Made aside and moved in place once complete; an unfinished one goes, and nothing
# else. As root, under lock_root DIR.
make_root() {
    local dir="$1" suite="$2" packages="$3" mirrors
    shift 3
    if [[ -e "$dir$root_stamp" ]]; then
        return 0
    fi
    if [[ -e "$dir" ]]; then
        echo "error: $dir is no root that this project finished (it has no $root_stamp);" \
             "move it away, or keep the roots elsewhere (TRIMVEL_RELEASE_ROOTS)" >&2
        return 1
    fi
    mapfile -t mirrors < <("$_root_lib/../debian-mirrors" "$suite")
    [[ ${#mirrors[@]} -gt 0 ]] || return 1
    local options
    mapfile -t options < <(release_root_options "$suite")
    set -- "${options[@]}" "$@"
    echo "== making a root of $suite in $dir ($*) from: ${mirrors[*]}"
    (
        new="$(mktemp -d "$dir.new.XXXXXX")"
        trap 'rm -rf --one-file-system "$new"' EXIT
        chmod 755 "$new"
        without_inherited_fds mmdebstrap --variant=apt --include="$packages" "$@" \
            "$suite" "$new" "${mirrors[@]}"
        touch -d @0 "$new$root_stamp"
        mv "$new" "$dir"
        trap - EXIT
    )
    # An installed system has a machine id (libdbus, which Qt's input method module uses, aborts
    # the program without one); mmdebstrap leaves it empty, as for an image that gets one at
    # first boot.
    if [[ ! -s "$dir/etc/machine-id" ]]; then
        tr -d - < /proc/sys/kernel/random/uuid > "$dir/etc/machine-id"
    fi
}

# refresh_root DIR: brings a root that make_root made up to date: its package lists always, its
# packages when the lists are newer than its last upgrade. As root, under lock_root DIR.
refresh_root() {
    local dir="$1"
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    root_enter --own-tmp "$dir" bash -c '
        set -e
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        if [[ -n "$(find /var/lib/apt/lists -maxdepth 1 -type f -newer "$1")" ]]; then
            echo "its package lists are newer than its last upgrade: upgrading"
            apt-get -y -qq -o Dpkg::Options::=--force-confold dist-upgrade
            touch "$1"
        fi' upgrade "$root_stamp"
}

# ---- Entering a root ----

# Inside the namespaces: the mounts, then CMD. Its arguments: ROOT, OWN_TMP, SELF_BIND, then
# pairs of DIR PATH up to "--", then CMD.
_root_namespace() {
    set -eu
    local r="$1" own_tmp="$2" self_bind="$3"
    shift 3
    local binds=()
    while [[ "$1" != -- ]]; do
        binds+=("$1" "$2")
        shift 2
    done
    shift
    if [[ $self_bind -eq 1 ]]; then
        mount --bind "$r" "$r"
    fi
    mount -t proc proc "$r/proc"
    mount --rbind /sys "$r/sys"
    mount --rbind /dev "$r/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
    if [[ $own_tmp -eq 1 ]]; then
        mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
    fi
    mount -t tmpfs -o mode=755 tmpfs "$r/run"
    local i
    for ((i = 0; i < ${#binds[@]}; i += 2)); do
        mount --bind "${binds[i]}" "$r${binds[i + 1]}"
    done
    # unshare, outside, keeps what this run holds (a root's lock) for as long as CMD runs;
    # nothing of it reaches CMD.
    close_inherited_fds
    exec "$@"
}

# root_run [OPTION...] ROOT CMD...: runs CMD on this machine while ROOT has /proc, /sys and /dev,
# and a fresh /dev/shm and /run of its own, in a mount and a process namespace of their own: the
# mounts go and every process that CMD started ends when CMD ends, however it ends.
#   --own-tmp         a fresh /tmp in ROOT too
#   --self-bind       ROOT bind-mounted on itself, so that what runs inside can make mount
#                     namespaces of its own (mmdebstrap, the package tests in the other release)
#   --bind DIR PATH   this machine's DIR on PATH inside ROOT
# root_enter [OPTION...] ROOT CMD...: the same, with CMD run inside ROOT (chroot) with a clean
# environment: HOME, LANG, PATH and TERM=dumb, and
#   --keep-settings   the kept settings that are set
#   --env NAME=VALUE  NAME set to VALUE (again and again)
root_run() {
    _root_start run "$@"
}
root_enter() {
    _root_start enter "$@"
}
_root_start() {
    local how="$1" own_tmp=0 self_bind=0 binds=() env=() name
    shift
    while [[ "$1" == --* ]]; do
        case "$1" in
            --own-tmp) own_tmp=1; shift ;;
            --self-bind) self_bind=1; shift ;;
            --bind) binds+=("$2" "$3"); shift 3 ;;
            --keep-settings)
                for name in "${kept_settings[@]}"; do
                    if [[ -n "${!name:-}" ]]; then
                        env+=("$name=${!name}")
                    fi
                done
                shift ;;
            --env) env+=("$2"); shift 2 ;;
            *) echo "root_$how: unknown option $1" >&2; return 2 ;;
        esac
    done
    local r="$1"
    shift
    local cmd=("$@")
    if [[ $how == enter ]]; then
        cmd=(chroot "$r" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${env[@]}" "$@")
    fi
    unshare --mount --pid --fork --propagation private -- \
        bash -c "$(declare -f close_inherited_fds _root_namespace); _root_namespace \"\$@\"" \
        root "$r" "$own_tmp" "$self_bind" "${binds[@]}" -- "${cmd[@]}"
}

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# What runs with a root's mounts (scripts/lib/root.sh, as the package tests and the other
# release's root use it) leaves nothing behind: no process it started in the background, no
# mount, and no descriptor of its caller's reaches it.
# Usage: root-run.sh WORK_DIR
set -euo pipefail
work="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/lib/root.sh
source "$here/../../scripts/lib/root.sh"
root_ready || exit 1
become_root "$0" "$@"

rm -rf --one-file-system "$work"
fake="$work/root"
mkdir -p "$fake"/{proc,sys,dev,run,tmp,var/cache/apt/archives} "$work/archives"
probe="trimvel-outlives-$$"
exec 7</dev/null
root_run --own-tmp --bind "$work/archives" /var/cache/apt/archives "$fake" bash -c '
    ls "$2/proc/$$/fd" >"$1/fds"
    findmnt -rn -o TARGET | grep -c "^$2" >"$1/mounts" || true
    (exec -a "$3" sleep 300) &
    ' root "$work" "$fake" "$probe"
exec 7<&-

fail=0
if [[ "$(cat "$work/mounts")" -lt 6 ]]; then
    echo "the root had $(cat "$work/mounts") mounts inside, fewer than it was given"
    fail=1
fi
if findmnt -rn -o TARGET | grep -q "^$fake"; then
    echo "mounts in $fake stayed:"
    findmnt -rn -o TARGET | grep "^$fake"
    fail=1
fi
sleep 0.2
if pgrep -f "$probe" >/dev/null; then
    left="$(pgrep -f "$probe")"
    echo "a process started in the background outlived the command: $left"
    # shellcheck disable=SC2086  # one pid a word
    kill $left || true
    fail=1
fi
if [[ "$(tr '\n' ' ' <"$work/fds")" != "0 1 2 " ]]; then
    echo "the command inherited descriptors: $(tr '\n' ' ' <"$work/fds")"
    fail=1
fi
[[ $fail -eq 0 ]] && echo "no process, mount or descriptor outlived or leaked into the command"
exit "$fail"

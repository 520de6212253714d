#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# One upstream tarball for each upstream version, as the archive keeps it: scripts/build-deb
# makes the same trimvel_<upstream>.orig.tar.xz, byte for byte, for every later Debian
# revision of that version, and another one, whose history begins with its own entry, for a new
# upstream version. Each case is a clone of the last commit with its entry put on top of
# debian/changelog.
# Usage: upstream-tarball.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/changelog.sh"
src="$1"
work="$2"
rm -rf --one-file-system "$work"
mkdir -p "$work"
current="$(dpkg-parsechangelog -l "$src/debian/changelog" --show-field Version)"
upstream="${current%-*}"
next="${upstream%.*}.$((${upstream##*.} + 1))-1"

# Debian version put on top ("" for none), then what its tarball must be: "same" as the
# tarball of the changelog as it stands, or "new" for a tarball of its own.
cases=(
    "-                           same"
    "$upstream-2                 same"    # a new Debian revision
    "$upstream-2~bpo12+1         same"    # its backport
    "$upstream-2+deb13u1         same"    # a stable update
    "$next                       new"     # a new upstream version
)
fail=0
reference=
for case in "${cases[@]}"; do
    read -r version expected _ <<<"$case"
    name="${version//[~+]/_}"
    clone="$work/$name"
    git -c safe.directory="$src" clone -q --shared "$src" "$clone"
    if [[ "$version" != - ]]; then
        entry_on_top "$version" "$clone/debian/changelog"
    fi
    if ! "$clone/scripts/build-deb" --source --out "$work/$name-out" >"$work/$name.log" 2>&1; then
        echo "$version: scripts/build-deb failed:"
        tail -n 15 "$work/$name.log"
        fail=1
        continue
    fi
    tarballs=("$work/$name-out"/*.orig.tar.xz)
    tarball="${tarballs[0]}"
    top="$(tar -xJOf "$tarball" --wildcards '*/debian/changelog' | head -n 1)"
    echo "$version: $(basename "$tarball") $(sha256sum <"$tarball" | cut -c1-16)…, its history begins: $top"
    case "$expected" in
        same)
            if [[ -z "$reference" ]]; then
                reference="$tarball"
            elif ! cmp -s "$reference" "$tarball"; then
                echo "  it differs from the tarball of $current, $(basename "$reference")"
                fail=1
            fi
            ;;
        new)
            if [[ "$(basename "$tarball")" != "trimvel_${version%-*}.orig.tar.xz" ||
                    "$top" != "trimvel ($version) unstable; urgency=medium" ]]; then
                echo "  a new upstream version needs its own tarball, its history from its entry"
                fail=1
            fi
            ;;
    esac
done
exit "$fail"

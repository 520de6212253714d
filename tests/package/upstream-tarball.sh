#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# One upstream tarball for each upstream version, as the archive keeps it: scripts/build-deb
# makes the same trimvel_<upstream>.orig.tar.xz, byte for byte, for every later Debian
# revision of that version, with no debian/ in it, and it is scripts/upstream-tarball's tarball
# of the release, byte for byte; a new upstream version (a new heading of NEWS.md and its
# Debian entry) has a tarball of its own, and a Debian version of an upstream version that
# NEWS.md does not name is refused. Each case is a clone of the last commit with its entries put
# on top.
# Usage: upstream-tarball.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/changelog.sh"
src="$1"
work="$2"
rm -rf --one-file-system "$work"
mkdir -p "$work"
current="$(dpkg-parsechangelog -l "$src/debian/changelog" --show-field Version)"
upstream="${current%-*}"
next="${upstream%.*}.$((${upstream##*.} + 1))"

# Debian version put on top ("-" for none), whether NEWS.md gets a heading of its upstream
# version, then what its tarball must be: "same" as the tarball of the tree as it stands, "new"
# for a tarball of its own, "refused" for none.
cases=(
    "-                          -     same"
    "$upstream-2                -     same"    # a new Debian revision
    "$upstream-2~bpo12+1        -     same"    # its backport
    "$upstream-2+deb13u1        -     same"    # a stable update
    "$next-1                    news  new"     # a new upstream version
    "$next-1                    -     refused" # a Debian version of no upstream release
)
fail=0
reference=
for case in "${cases[@]}"; do
    read -r version news expected _ <<<"$case"
    name="${version//[~+]/_}-$news"
    clone="$work/$name"
    git -c safe.directory="$src" clone -q --shared "$src" "$clone"
    if [[ "$news" == news ]]; then
        heading_on_top "## ${version%-*} (2027-01-15)" "$clone/NEWS.md"
    fi
    if [[ "$version" != - ]]; then
        entry_on_top "$version" "$clone/debian/changelog"
    fi
    if ! "$clone/scripts/build-deb" --source --out "$work/$name-out" >"$work/$name.log" 2>&1; then
        if [[ "$expected" == refused ]] &&
                grep -q "is not of upstream's release trimvel-$upstream" "$work/$name.log"; then
            echo "$version: refused: $(grep -m1 'error:' "$work/$name.log")"
            continue
        fi
        echo "$version: scripts/build-deb failed:"
        tail -n 15 "$work/$name.log"
        fail=1
        continue
    fi
    if [[ "$expected" == refused ]]; then
        echo "$version: built, but NEWS.md names no release ${version%-*}"
        fail=1
        continue
    fi
    tarballs=("$work/$name-out"/*.orig.tar.xz)
    tarball="${tarballs[0]}"
    top="$(tar -xJOf "$tarball" --wildcards '*/NEWS.md' | grep -m1 '^## ')"
    echo "$version: $(basename "$tarball") $(sha256sum <"$tarball" | cut -c1-16)…, its NEWS.md begins: $top"
    if tar -tJf "$tarball" | grep -q '^[^/]*/debian/'; then
        echo "  it holds debian/, which is Debian's, not upstream's"
        fail=1
    fi
    case "$expected" in
        same)
            if [[ -z "$reference" ]]; then
                reference="$tarball"
                "$clone/scripts/upstream-tarball" "$work/upstream" >/dev/null
                if ! cmp -s "$reference" "$work/upstream/trimvel-$upstream.tar.xz"; then
                    echo "  it is not the tarball that scripts/upstream-tarball makes"
                    fail=1
                fi
            elif ! cmp -s "$reference" "$tarball"; then
                echo "  it differs from the tarball of $current, $(basename "$reference")"
                fail=1
            fi
            ;;
        new)
            if [[ "$(basename "$tarball")" != "trimvel_${version%-*}.orig.tar.xz" ||
                    "$top" != "## ${version%-*} (2027-01-15)" ]]; then
                echo "  a new upstream version needs its own tarball, its NEWS.md from its release"
                fail=1
            fi
            ;;
    esac
done
exit "$fail"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Every version Debian gives the package configures, and the program, its manual page and its
# AppStream release carry the upstream version: the tracked files are configured once for each
# version put on top of debian/changelog, as a new upload, binNMU, backport, NMU or stable
# update puts it there. A version without an upstream x.y.z is refused with its reason.
# Usage: version-strings.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/changelog.sh"
src="$1"
work="$2"
rm -rf --one-file-system "$work"
mkdir -p "$work/src"
git -c safe.directory="$src" -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) |
    tar -xf - -C "$work/src"
cp "$work/src/debian/changelog" "$work/changelog"

# Debian version, then the program version it must give ("refused" for none).
cases=(
    "1.2.3-1             1.2.3"    # a new upstream release in the quilt format
    "1.2.3-1+b1          1.2.3"    # dch --bin-nmu
    "1.2.3-1~bpo12+1     1.2.3"    # dch --bpo
    "1.2.3-1.1           1.2.3"    # dch --nmu
    "1.2.3-1+deb13u1     1.2.3"    # a stable update
    "1.2.3+b1            1.2.3"    # the same for a version without a Debian revision
    "1.2.3~bpo12+1       1.2.3"
    "1.2.3+nmu1          1.2.3"
    "1.2.3+deb13u1       1.2.3"
    "1:1.2.3-1           1.2.3"    # an epoch
    "1.2-1               refused"
    "1.2.3.4-1           refused"
    "1.2.3-rc1-1         refused"
)
fail=0
for case in "${cases[@]}"; do
    read -r version expected _ <<<"$case"
    entry_on_top "$version" "$work/changelog" "$work/src/debian/changelog"
    build="$work/build-${version//[:~+]/_}"
    if ! cmake -S "$work/src" -B "$build" -DBUILD_TESTING=OFF -DTRIMVEL_BUILD_BENCHMARKS=OFF \
            >"$build.log" 2>&1; then
        if [[ "$expected" == refused ]] &&
                grep -q "newest version $version has no upstream version x.y.z" "$build.log"; then
            echo "$version: refused, as it must be"
        else
            echo "$version: configure failed:"
            cat "$build.log"
            fail=1
        fi
        continue
    fi
    if [[ "$expected" == refused ]]; then
        echo "$version: configured, but has no upstream x.y.z"
        fail=1
        continue
    fi
    got="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
    release="$(grep -o '<release version="[^"]*" date="[^"]*"' "$build"/packaging/*.metainfo.xml)"
    page="$(grep -h '^\.TH' "$build"/packaging/trimvel.1)"
    if [[ "$got" == "$expected" && "$release" == "<release version=\"$expected\" date=\"2026-12-26\"" &&
          "$page" == *"\"trimvel $expected\""* ]]; then
        echo "$version: the program is $got"
    else
        echo "$version: expected $expected; the program is '$got', the metainfo has" \
             "'$release', the manual page '$page'"
        fail=1
    fi
done
exit $fail

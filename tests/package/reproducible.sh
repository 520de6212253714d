#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Builds the packages twice with scripts/build-deb (dpkg-buildpackage), from two clones of the
# last commit that differ in their folder, umask, locale, time zone and number of jobs (and in
# the time they are built at), the first running the core's tests and the second without them
# (nocheck), and compares the source package (the upstream tarball among it) and each binary
# package, the program's and its debugging symbols', byte for byte. When two differ, it names
# the archive members, and the files inside them, that do (tests/release/members.py).
# Usage: reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
# The source may belong to another user than the one who runs the tests (a CI checkout).
git=(git -c safe.directory="$src")
commit="$("${git[@]}" -C "$src" rev-parse HEAD)"
echo "building commit $commit twice"
# Without the second locale both builds would run under one, and the check would prove less.
if ! locale -a | grep -qix 'ru_RU\.utf-\?8'; then
    echo "the locale ru_RU.UTF-8 is missing (scripts/install-deps test generates it)"
    exit 1
fi

# build FOLDER UMASK LOCALE TZ JOBS [OPTION]: clones the commit into WORK_DIR/FOLDER and builds it
# there, with the build option OPTION too when given.
build() {
    local dir="$work/$1" log="$work/$(basename "$1").log"
    echo "$1: umask $2, LC_ALL=$3, TZ=$4, $5 jobs${6:+, $6}"
    if ! (
        umask "$2"
        # The clone borrows the source's objects rather than copying them.
        "${git[@]}" clone --quiet --shared --no-checkout "$src" "$dir"
        git -C "$dir" checkout --quiet --detach "$commit"
        cd "$dir"
        LC_ALL="$3" LANG="$3" TZ="$4" DEB_BUILD_OPTIONS="parallel=$5${6:+ $6}" scripts/build-deb
    ) >"$log" 2>&1; then
        echo "the build in $dir failed; the end of $log:"
        tail -n 30 "$log"
        exit 1
    fi
}
build first 022 C.UTF-8 UTC 2
# The second, on one job, leaves out the tests: they add nothing to the packages, which the
# comparison shows too.
build another/clone/deeper/down 077 ru_RU.UTF-8 MSK-3 1 nocheck

# The source package first: the upstream tarball, the Debian tarball and the .dsc.
for pattern in 'trimvel_*.orig.tar.xz' 'trimvel_*.debian.tar.xz' 'trimvel_*.dsc'; do
    made=("$work"/first/build/deb/$pattern "$work"/another/clone/deeper/down/build/deb/$pattern)
    if [[ ${#made[@]} -ne 2 || ! -f "${made[0]}" || ! -f "${made[1]}" ]]; then
        echo "expected one $pattern from each build, found: ${made[*]}"
        exit 1
    fi
    sha256sum "${made[@]}"
    if ! cmp -s "${made[@]}"; then
        echo "the two builds made different $pattern:"
        diff <(tar --full-time -tvf "${made[0]}" 2>/dev/null || cat "${made[0]}") \
             <(tar --full-time -tvf "${made[1]}" 2>/dev/null || cat "${made[1]}") || true
        exit 1
    fi
done

differ=()
for name in trimvel trimvel-dbgsym; do
    debs=("$work"/first/build/deb/"$name"_*.deb "$work"/another/clone/deeper/down/build/deb/"$name"_*.deb)
    if [[ ${#debs[@]} -ne 2 ]]; then
        echo "expected one $name package from each build, found: ${debs[*]}"
        exit 1
    fi
    sha256sum "${debs[@]}"
    if ! cmp -s "${debs[@]}"; then
        differ+=("${debs[@]}")
    fi
done
if [[ ${#differ[@]} -eq 0 ]]; then
    echo "the two builds gave identical packages"
    exit 0
fi
# Name what differs: the members of each package, and the files inside its tars, that do, as
# the first and then the second build has them (name, time, mode, SHA-256).
members=(python3 "$(dirname "${BASH_SOURCE[0]}")/../release/members.py")
for ((i = 0; i < ${#differ[@]}; i += 2)); do
    echo "the two builds of $(basename "${differ[$i]}") differ:"
    diff --unchanged-line-format= --old-line-format='  first:  %L' \
        --new-line-format='  second: %L' \
        <("${members[@]}" "${differ[$i]}") <("${members[@]}" "${differ[$((i + 1))]}") || true
done
exit 1

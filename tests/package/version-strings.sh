#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The version and its day are upstream's, from the newest heading of NEWS.md: each heading is
# read as the version, the day and its time (checked against date(1)), or refused with its
# reason; one of them, configured, reaches the program, its manual pages and its AppStream
# release, whatever version Debian's changelog names. And Debian's packaging takes only
# versions whose upstream part is upstream's: debian/rules refuses any other with its reason.
# Usage: version-strings.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/changelog.sh"
src="$1"
work="$2"
rm -rf --one-file-system "$work"
mkdir -p "$work/src"
git -c safe.directory="$src" -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf - 2>/dev/null) |
    tar -xf - -C "$work/src"
cp "$work/src/NEWS.md" "$work/NEWS.md"
cp "$work/src/debian/changelog" "$work/changelog"
fail=0

# The newest heading, then what it must give: the version and the day, or "refused" and a word
# of the reason.
cases=(
    "## 1.2.3 (2027-01-15)      1.2.3 2027-01-15"
    "## 10.20.300 (2028-02-29)  10.20.300 2028-02-29"   # a leap day
    "## 0.9.0 (1999-12-31)      0.9.0 1999-12-31"
    "## 1.2.3 (2027-02-29)      refused no day"         # not a leap year
    "## 1.2.3 (2100-02-29)      refused no day"         # nor is a century's, but every 400th
    "## 1.2.3 (2027-13-01)      refused no day"
    "## 1.2.3 (2027-04-31)      refused no day"
    "## 1.2 (2027-01-15)        refused X.Y.Z"
    "## 1.2.3.4 (2027-01-15)    refused X.Y.Z"
    "## v1.2.3 (2027-01-15)     refused X.Y.Z"
    "## 1.2.3 2027-01-15        refused X.Y.Z"
)
for case in "${cases[@]}"; do
    heading="$(sed -E 's/^(## [^ ]+ [^ ]+) .*/\1/' <<<"$case")"
    read -r want_version want_date <<<"${case#"$heading"}"
    heading_on_top "$heading" "$work/NEWS.md" "$work/src/NEWS.md"
    if got="$(cmake -P "$work/src/cmake/release.cmake" 2>&1)"; then
        read -r version date epoch <<<"$got"
        if [[ "$want_version" == refused ]]; then
            echo "\"$heading\": read as $got, but it must be refused"
            fail=1
        elif [[ "$version $date" != "$want_version $want_date" ||
                "$epoch" != "$(date -u -d "$want_date" +%s)" ]]; then
            echo "\"$heading\": read as '$got', not $want_version $want_date $(date -u -d "$want_date" +%s)"
            fail=1
        else
            echo "\"$heading\": version $version of $date, $epoch s"
        fi
    elif [[ "$want_version" == refused && "$got" == *"$want_date"* ]]; then
        echo "\"$heading\": refused: $(grep -o 'NEWS.md: .*' <<<"$got" | head -n 1)"
    else
        echo "\"$heading\": expected $want_version $want_date; cmake said:"
        echo "$got"
        fail=1
    fi
done

# One release configured: the program, both manual pages and the AppStream release carry it,
# with a Debian version of some other upstream on top of debian/changelog, which nothing reads.
heading_on_top "## 1.2.3 (2027-01-15)" "$work/NEWS.md" "$work/src/NEWS.md"
entry_on_top "9.9.9-1" "$work/changelog" "$work/src/debian/changelog"
build="$work/build"
if ! cmake -S "$work/src" -B "$build" -DBUILD_TESTING=OFF -DTRIMVEL_BUILD_BENCHMARKS=OFF \
        >"$build.log" 2>&1; then
    echo "configure failed:"
    cat "$build.log"
    exit 1
fi
got="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
release="$(grep -o '<release version="[^"]*" date="[^"]*"' "$build"/packaging/*.metainfo.xml)"
pages="$(grep -h '^\.TH' "$build"/packaging/trimvel.1 "$build"/packaging/trimvel.ru.1)"
if [[ "$got" == 1.2.3 && "$release" == '<release version="1.2.3" date="2027-01-15"' &&
      "$(grep -c ' "2027-01-15" "trimvel 1.2.3" ' <<<"$pages")" == 2 ]]; then
    echo "configured: the program is $got, the metainfo has $release, both manual pages 1.2.3 of 2027-01-15"
else
    echo "configured: expected 1.2.3 of 2027-01-15; the program is '$got', the metainfo has" \
         "'$release', the manual pages: $pages"
    fail=1
fi

# Debian versions put on top of debian/changelog, against upstream's 1.2.3, then whether
# debian/rules takes them.
debian_cases=(
    "1.2.3-1             takes"     # a new upstream release
    "1.2.3-2             takes"     # a new Debian revision
    "1.2.3-1+b1          takes"     # dch --bin-nmu
    "1.2.3-1~bpo12+1     takes"     # dch --bpo
    "1.2.3-1.1           takes"     # dch --nmu
    "1.2.3-1+deb13u1     takes"     # a stable update
    "1:1.2.3-1           takes"     # an epoch
    "1.2.3+dfsg-1        takes"     # a repack
    "1.2.4-1             refuses"
    "1.2-1               refuses"
    "1.2.3.4-1           refuses"
    "1.2.3~rc1-1         refuses"
)
for case in "${debian_cases[@]}"; do
    read -r version expected _ <<<"$case"
    entry_on_top "$version" "$work/changelog" "$work/src/debian/changelog"
    if said="$(make -s -C "$work/src" -f debian/rules check-upstream-version 2>&1)"; then
        outcome=takes
    else
        outcome=refuses
    fi
    if [[ "$outcome" != "$expected" ||
          ( "$outcome" == refuses && "$said" != *"is not of upstream's 1.2.3"* ) ]]; then
        echo "$version: debian/rules $outcome it, but must say it $expected it; it said: $said"
        fail=1
    else
        echo "$version: debian/rules $outcome it: $(head -n 1 <<<"$said")"
    fi
done
exit $fail

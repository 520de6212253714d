#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# A release is what one tag gives: the same bytes wherever it is built, with the tag's version
# and day in every file. A clone of the last commit is bumped to the next patch version as a
# release is (a heading on top of NEWS.md, an entry on top of debian/changelog, a tag); the tag
# is cloned twice, and each clone makes its release with scripts/release in another folder,
# under another umask, time zone, locale and number of jobs (against the same cached Qt for
# Windows). The two must hold the same files, byte for byte (where they differ, the members
# that do are named), and each file must name the new version and day where a user reads them.
# Usage: from-one-tag.sh PROJECT_DIR WORK_DIR WINDOWS_CACHE
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
project="$1" work="$2" cache="$3"
members=(python3 "$here/members.py")
peresources=(python3 "$here/../windows/peresources.py")
# shellcheck source=tests/package/changelog.sh
source "$here/../package/changelog.sh"

# The source may belong to another user than the one who runs the tests (a CI checkout).
git=(git -c safe.directory="$project")
if ! "${git[@]}" -C "$project" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    # A git worktree copied into another release's root keeps its repository outside.
    echo "SKIP: $project is no git repository here, so there is no commit to clone"
    exit 77
fi
# Without the second locale both releases would be made under one, and the check would prove less.
if ! locale -a | grep -qix 'ru_RU\.utf-\?8'; then
    echo "FAIL: the locale ru_RU.UTF-8 is missing (scripts/install-deps test windows generates it)"
    exit 1
fi
rm -rf "$work" && mkdir -p "$work"
identity=(-c user.name=trimvel -c user.email=trimvel@trimvel.example)

# ---- The bump: the next patch version, a day after the current one, tagged ----

bump="$work/bump"
"${git[@]}" clone -q --no-hardlinks "$project" "$bump"
read -r current current_day _ < <(cd "$bump" && cmake -P cmake/release.cmake)
IFS=. read -r major minor patch <<<"$current"
next="$major.$minor.$((patch + 1))"
day="$(date -u -d "$current_day + 1 day" +%F)"
epoch="$(date -u -d "$day" +%s)"
heading_on_top "## $next ($day)" "$bump/NEWS.md"
entry_on_top "$next-1" "$bump/debian/changelog"
git -C "$bump" "${identity[@]}" commit -q -a -m "Тримвель $next"
git -C "$bump" "${identity[@]}" tag -a "v$next" -m "Тримвель $next"
echo "bumped $current ($current_day) to $next ($day), tagged v$next"

# release DIR UMASK TZ LOCALE JOBS: clones the tag into DIR and makes its release there.
release() {
    local dir="$1" log="$1.log"
    echo "$dir: umask $2, TZ=$3, LC_ALL=$4, $5 jobs"
    git -c advice.detachedHead=false clone -q --no-hardlinks --branch "v$next" "$bump" "$dir"
    if ! (
        cd "$dir"
        umask "$2"
        env -u SOURCE_DATE_EPOCH TZ="$3" LC_ALL="$4" LANG="$4" TRIMVEL_WINDOWS_CACHE="$cache" \
            TRIMVEL_WINDOWS_JOBS="$5" DEB_BUILD_OPTIONS="nocheck parallel=$5" scripts/release
    ) >"$log" 2>&1; then
        tail -n 30 "$log"
        echo "FAIL: scripts/release failed in $dir"
        exit 1
    fi
    grep -E '^(== release|built in)' "$log"
}
# One after the other: builds side by side link within the same second, which would hide a time
# of the link in the files.
first="$work/first"
second="$work/second/with/a/much/deeper/path"
release "$first" 022 UTC C.UTF-8 6
release "$second" 077 Asia/Novosibirsk ru_RU.UTF-8 2
a="$first/build/releases/$next"
b="$second/build/releases/$next"

status=0
fail() { echo "FAIL: $*"; status=1; }
# expect WHAT GOT WANT
expect() {
    [[ "$2" == "$3" ]] || fail "$1 is \"$2\", not \"$3\""
}

# ---- The two releases: the same files, byte for byte ----

listing() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
if ! diff <(listing "$a") <(listing "$b") >"$work/names.diff"; then
    fail "the two releases hold different files:"
    sed 's/^/  /' "$work/names.diff"
fi
while read -r name; do
    [[ -f "$b/$name" ]] || continue
    cmp -s "$a/$name" "$b/$name" && continue
    fail "$name differs between the two releases"
    case "$name" in
        *.tar.* | *.zip | *.deb | *.ddeb)
            # The members that differ, as the first and then the second release has them.
            diff --unchanged-line-format= --old-line-format='  first:  %L' \
                --new-line-format='  second: %L' \
                <("${members[@]}" "$a/$name") <("${members[@]}" "$b/$name") || true ;;
        *.exe)
            # The installer packs the folder that the zip packs.
            diff -rq "$first/build/windows/stage" "$second/build/windows/stage" |
                sed 's/^/  /' || true ;;
    esac
done < <(listing "$a")
for dir in "$a" "$b"; do
    (cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify in $dir"
done

# ---- The new version in every file of the release ----

arch="$(dpkg --print-architecture)"
wanted=(trimvel-"$next"-win64-setup.exe trimvel-"$next"-win64.zip trimvel-"$next".tar.xz
        trimvel-dbgsym_"$next"-1_"$arch".deb trimvel_"$next"-1.debian.tar.xz trimvel_"$next"-1.dsc
        trimvel_"$next"-1_"$arch".deb trimvel_"$next".orig.tar.xz)
wanted_names="$(printf '%s\n' "${wanted[@]}" | LC_ALL=C sort)"
expect "the release's files" \
    "$(cd "$a" && find . -maxdepth 1 -type f ! -name '.*' ! -name SHA256SUMS -printf '%P\n' |
       LC_ALL=C sort)" "$wanted_names"
expect "the files SHA256SUMS names" "$(awk '{ print $2 }' "$a/SHA256SUMS")" "$wanted_names"

# entries_off ARCHIVE PREFIX: the members not under the folder PREFIX (nor it) or not dated by
# the new day.
entries_off() {
    "${members[@]}" "$1" | awk -F '\t' -v prefix="$2" -v stamp="$epoch" \
        'index($1 "/", prefix) != 1 || $2 != stamp { print "  " $1 " dated " $2 }'
}
tarball="$a/trimvel-$next.tar.xz"
off="$(entries_off "$tarball" "trimvel-$next/")"
[[ -z "$off" ]] || fail "the upstream tarball has entries outside trimvel-$next/ or not of $day ($epoch):"$'\n'"$off"
expect "the upstream tarball's NEWS.md's top heading" \
    "$(tar -xJOf "$tarball" "trimvel-$next/NEWS.md" | grep -m1 '^## ')" "## $next ($day)"
cmp -s "$tarball" "$a/trimvel_$next.orig.tar.xz" ||
    fail "the orig tarball is not the upstream tarball"
expect "the .dsc's version" "$(sed -n 's/^Version: //p' "$a/trimvel_$next-1.dsc")" "$next-1"

for deb in "$a"/*.deb; do
    expect "$(basename "$deb")'s version" "$(dpkg-deb -f "$deb" Version)" "$next-1"
done
deb_files="$work/deb-files"
mkdir -p "$deb_files"
dpkg-deb -x "$a/trimvel_$next-1_$arch.deb" "$deb_files"
expect "the AppStream metadata's newest release" \
    "$(grep -m1 -o '<release [^>]*>' "$deb_files"/usr/share/metainfo/*.metainfo.xml)" \
    "<release version=\"$next\" date=\"$day\"/>"
for page in share/man/man1/trimvel.1.gz share/man/ru/man1/trimvel.1.gz; do
    th="$(zcat "$deb_files/usr/$page" | grep -m1 '^\.TH ' || true)"
    [[ "$th" == *" \"$day\" \"trimvel $next\" "* ]] ||
        fail "$page's heading is \"$th\", not of $next ($day)"
done
expect "changelog.Debian.gz's top" \
    "$(zcat "$deb_files/usr/share/doc/trimvel/changelog.Debian.gz" | head -n 1)" \
    "trimvel ($next-1) unstable; urgency=medium"

zip="$a/trimvel-$next-win64.zip"
off="$(entries_off "$zip" "trimvel-$next-win64/")"
[[ -z "$off" ]] || fail "the zip has entries outside trimvel-$next-win64/ or not of $day ($epoch):"$'\n'"$off"
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
    "$zip" "trimvel-$next-win64/trimvel.exe" >"$work/trimvel.exe"
for program in "$work/trimvel.exe" "$a/trimvel-$next-win64-setup.exe"; do
    resources="$("${peresources[@]}" "$program")"
    for key in ProductVersion FileVersion; do
        expect "$(basename "$program")'s $key" "$(sed -n "s/^version $key=//p" <<<"$resources")" "$next"
    done
done

if [[ $status -ne 0 ]]; then
    echo "the releases and their logs are kept in $work"
    exit $status
fi
echo "the two releases of v$next are the same files, and each names $next ($day)"
# Two whole releases with their builds are some gigabytes: kept only to look into a failure.
rm -rf "$work"

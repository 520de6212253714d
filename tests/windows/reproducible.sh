#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The zip and the setup are the same bytes from every clone: the last commit is cloned twice,
# each clone built by its own scripts/build-windows in another folder, under another umask, time
# zone, locale and number of jobs (against the same cached Qt), and the two zips and setups
# compared byte for byte; where they differ, the files inside that do are named.
# Usage: reproducible.sh PROJECT_DIR WORK_DIR WINDOWS_CACHE
set -euo pipefail
project="$1" work="$2" cache="$3"

# The source may belong to another user than the one who runs the tests (a CI checkout).
git=(git -c safe.directory="$project")
if ! "${git[@]}" -C "$project" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    # A git worktree copied into another release's root keeps its repository outside.
    echo "SKIP: $project is no git repository here, so there is no commit to clone"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work"
build() {
    local clone="$1" mask="$2" zone="$3" locale="$4" jobs="$5"
    "${git[@]}" clone -q --no-hardlinks "$project" "$clone"
    (
        cd "$clone"
        umask "$mask"
        env -u SOURCE_DATE_EPOCH TZ="$zone" LC_ALL="$locale" TRIMVEL_WINDOWS_CACHE="$cache" \
            TRIMVEL_WINDOWS_JOBS="$jobs" scripts/build-windows >"$clone.log" 2>&1 || {
            tail -n 30 "$clone.log"
            echo "FAIL: scripts/build-windows failed in $clone"
            exit 1
        }
    )
}
# One after the other: builds side by side link within the same second, which would hide a time
# of the link in the files.
build "$work/first" 022 UTC C.UTF-8 6
build "$work/second/other/path" 077 Asia/Novosibirsk ru_RU.UTF-8 2

status=0
for file in "$work"/first/build/windows/trimvel-*-win64.zip "$work"/first/build/windows/trimvel-*-win64-setup.exe; do
    other="$work/second/other/path/build/windows/$(basename "$file")"
    sha256sum "$file" "$other"
    if ! cmp -s "$file" "$other"; then
        echo "FAIL: $(basename "$file") differs between the two clones"
        status=1
    fi
done
if [[ $status -ne 0 ]]; then
    while read -r rel; do
        cmp -s "$work/first/build/windows/stage/$rel" "$work/second/other/path/build/windows/stage/$rel" ||
            echo "  differs inside: $rel"
    done < <(cd "$work/first/build/windows/stage" && find . -type f | sort)
    exit $status
fi
# Two whole builds with their Wine prefixes are some gigabytes: kept only to look into a failure.
rm -rf "$work"

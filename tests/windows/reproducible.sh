#!/usr/bin/env bash
# The zip and the setup are the same bytes from every clone: the last commit is cloned twice,
# each clone built for Windows in another folder, under another umask, time zone, locale and
# number of jobs (against the same cached Qt), and the two zips and setups compared byte for
# byte; where they differ, the files inside that do are named.
# Usage: reproducible.sh PROJECT_DIR WORK_DIR WINDOWS_QT QT_HOST_PATH
set -euo pipefail
project="$1" work="$2" qt="$3" host="$4"

rm -rf "$work" && mkdir -p "$work"
build() {
    local clone="$1" mask="$2" zone="$3" locale="$4" jobs="$5"
    git clone -q --no-hardlinks "$project" "$clone"
    (
        cd "$clone"
        umask "$mask"
        export TZ="$zone" LC_ALL="$locale"
        # As scripts/build-windows builds.
        SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l debian/changelog -STimestamp)"
        export SOURCE_DATE_EPOCH
        cmake --preset windows -DTRIMVEL_WINDOWS_QT="$qt" -DQT_HOST_PATH="$host" >/dev/null
        cmake --build --preset windows -j "$jobs" --target trimvel >/dev/null
        cmake --build --preset windows --target windows_packages >/dev/null
    )
}
build "$work/first" 022 UTC C.UTF-8 6 &
first=$!
build "$work/second/other/path" 077 Asia/Novosibirsk ru_RU.UTF-8 2
wait "$first"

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
fi
exit $status

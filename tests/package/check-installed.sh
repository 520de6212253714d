#!/usr/bin/env bash
# Checks that an installed tree holds everything the desktop entry and the AppStream
# metadata point at: the program, the icon in every size at its real size, the docs.
# Usage: check-installed.sh ROOT APP_ID ICON_SIZES
#   ROOT is DESTDIR plus the prefix; ICON_SIZES the file that lists the icon's sizes
set -euo pipefail
root="$1"
id="$2"
mapfile -t sizes < <(grep -E '^[0-9]+$' "$3")
fail=0
need() {
    if [[ ! -e "$1" ]]; then
        echo "missing: ${1#"$root"/}"
        fail=1
    fi
}

# The PNG header stores width and height as big-endian 32-bit numbers at bytes 16 and 20.
png_size() {
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    echo "${w}x${h}"
}

desktop="$root/share/applications/$id.desktop"
need "$desktop"
need "$root/share/metainfo/$id.metainfo.xml"
need "$root/share/man/man1/trimvel.1.gz"
need "$root/share/man/ru/man1/trimvel.1.gz"
need "$root/share/doc/trimvel/copyright"
need "$root/share/doc/trimvel/changelog.gz"

if [[ -e "$desktop" ]]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon_name=$(sed -n 's/^Icon=//p' "$desktop")
    if [[ ! -x "$root/bin/$exec_name" ]]; then
        echo "desktop entry runs '$exec_name', which is not an installed program"
        fail=1
    fi
    if [[ "$icon_name" != "$id" ]]; then
        echo "desktop entry names icon '$icon_name', not '$id'"
        fail=1
    fi
fi

need "$root/share/icons/hicolor/scalable/apps/$id.svg"
if [[ ${#sizes[@]} -eq 0 ]]; then
    echo "no icon sizes in $3"
    fail=1
fi
for size in "${sizes[@]}"; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    need "$png"
    if [[ -e "$png" ]]; then
        got=$(png_size "$png")
        if [[ "$got" != "${size}x${size}" ]]; then
            echo "${png#"$root"/} is $got"
            fail=1
        fi
    fi
done
exit "$fail"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Checks that an installed tree holds everything the desktop entry and the AppStream
# metadata point at: the program, the icon in every size at its real size, the docs and the
# licence.
# Usage: check-installed.sh ROOT APP_ID ICON_SIZES [package]
#   ROOT is DESTDIR plus the prefix; ICON_SIZES the file that lists the icon's sizes.
#   `cmake --install` leaves the manual pages as they are and puts upstream's licence
#   (LICENSE, and each licence's text under LICENSES/) with the docs. With "package", ROOT is
#   the Debian package's tree: its manual pages are gzipped, and Debian's copyright with its
#   changelog stand there in place of upstream's licence files.
set -euo pipefail
root="$1"
id="$2"
mapfile -t sizes < <(grep -E '^[0-9]+$' "$3")
man_suffix=""
if [[ "${4:-}" == package ]]; then
    man_suffix=".gz"
fi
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
english="$root/share/man/man1/trimvel.1$man_suffix"
russian="$root/share/man/ru/man1/trimvel.1$man_suffix"
need "$english"
need "$russian"
docs="$root/share/doc/trimvel"
# not_there PATH: PATH must not be installed.
not_there() {
    if [[ -e "$1" ]]; then
        echo "installed, but should not be: ${1#"$root"/}"
        fail=1
    fi
}
if [[ -n "$man_suffix" ]]; then
    need "$docs/copyright"
    need "$docs/changelog.Debian.gz"
    not_there "$docs/LICENSE"
    not_there "$docs/LICENSES"
else
    need "$docs/LICENSE"
    for text in MIT CC0-1.0; do
        need "$docs/LICENSES/$text.txt"
    done
    not_there "$docs/copyright"
fi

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

# The English manual page reads under any locale: where the terminal cannot show Cyrillic, the
# Russian captions give way to their English glosses, with no empty quotes and no warnings.
# man_page LOCALE PAGE: the page as man shows it under LOCALE, its warnings included.
man_page() {
    LC_ALL="$1" MANWIDTH=80 man --local-file "$2" 2>&1
}
if [[ -e "$english" && -e "$russian" ]]; then
    plain=$(man_page C "$english")
    if grep -Eq 'warning:|""|[^[:print:][:space:]]' <<<"$plain" || ! grep -q '"Calculate"' <<<"$plain"; then
        echo "the English manual page under LC_ALL=C:"
        echo "$plain"
        fail=1
    fi
    # Under a UTF-8 locale, each page shows the Russian caption itself.
    for page in "C.UTF-8 $english “Рассчитать”[[:space:]]+\(Calculate\)" \
                "ru_RU.UTF-8 $russian «Рассчитать»"; do
        read -r locale file pattern <<<"$page"
        shown=$(man_page "$locale" "$file")
        if grep -q 'warning:' <<<"$shown" || ! grep -Eq "$pattern" <<<"$shown"; then
            echo "${file#"$root"/} under LC_ALL=$locale:"
            echo "$shown"
            fail=1
        fi
    done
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

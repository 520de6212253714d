#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The folder that `cmake --install` lays out for Windows holds all that its programs load and
# nothing they do not: every DLL that the program, the plugins Qt loads and the DLLs they bring
# import is in the folder or is Windows' own (one of Wine's system DLLs), and every DLL in the
# folder is needed; the program is a window program (no console) whose icon holds every size of
# the theme icons and whose version information names it; Qt's texts, qt.conf and the licences
# are there.
# Usage: folder_test.sh [--without-extras] BUILD_DIR OBJDUMP ICON_SIZES_FILE VERSION WINE_RUN WINEPREFIX
# --without-extras: a build against a Qt without scripts/build-windows's extras, whose folder
# has no licences of Qt and of the compiler's runtime, and Qt's Russian texts only where that
# Qt has them.
set -euo pipefail
extras=1
if [[ "${1:-}" == --without-extras ]]; then
    extras=0
    shift
fi
build="$1" objdump="$2" sizes_file="$3" version="$4" wine_run="$5" prefix="$6"
here="$(dirname "${BASH_SOURCE[0]}")"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null
# The prefix's system folder names Windows' own DLLs (made on first use).
"$wine_run" "$prefix" - cmd /c exit >/dev/null 2>&1
system="$prefix/drive_c/windows/system32"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
lower() { tr '[:upper:]' '[:lower:]'; }
imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | lower; }

# Everything Qt loads by itself (plugins) and the program are where loading starts.
declare -A shipped needed
while read -r path; do
    shipped["$(basename "$path" | lower)"]="$path"
done < <(find "$stage" -maxdepth 1 -iname '*.dll')
queue=("$stage/trimvel.exe" "$stage"/platforms/*.dll "$stage"/styles/*.dll)
for file in "${queue[@]}"; do
    [[ -f "$file" ]] || fail "missing: ${file#"$stage"/}"
done
while [[ ${#queue[@]} -gt 0 ]]; do
    file="${queue[0]}"
    queue=("${queue[@]:1}")
    [[ -f "$file" ]] || continue
    while read -r dll; do
        if [[ -n "${shipped[$dll]:-}" ]]; then
            if [[ -z "${needed[$dll]:-}" ]]; then
                needed["$dll"]=1
                queue+=("${shipped[$dll]}")
            fi
        elif [[ ! -e "$system/$dll" && "$dll" != api-ms-win-* ]]; then
            fail "${file#"$stage"/} imports $dll, which is neither in the folder nor Windows' own"
        fi
    done < <(imports "$file")
done
for dll in "${!shipped[@]}"; do
    [[ -n "${needed[$dll]:-}" ]] || fail "$dll is in the folder but nothing loads it"
done

headers="$("$objdump" -p "$stage/trimvel.exe")"
grep -Eq '^Subsystem\s+00000002' <<< "$headers" ||
    fail "trimvel.exe is not a window program (its subsystem is not Windows GUI)"
resources="$(python3 "$here/peresources.py" "$stage/trimvel.exe")"
want_icons="$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$sizes_file" | sort -n | sed 's/.*/icon &x&/')"
have_icons="$(grep '^icon ' <<< "$resources" | sort -t' ' -k2n)"
[[ "$have_icons" == "$want_icons" ]] ||
    fail "trimvel.exe's icon holds $(tr '\n' ' ' <<< "$have_icons"), not every theme size: $(tr '\n' ' ' <<< "$want_icons")"
copyright="$(sed -n '0,/^Copyright (c) /s/^Copyright (c) //p' "$here/../../LICENSE")"
for want in "ProductName=Тримвель" "ProductVersion=$version" "FileVersion=$version" \
            "OriginalFilename=trimvel.exe" "LegalCopyright=© $copyright"; do
    grep -qxF "version $want" <<< "$resources" ||
        fail "trimvel.exe's version information lacks $want; it has: $(grep '^version' <<< "$resources")"
done

wanted=(qt.conf licenses/trimvel/LICENSE.txt licenses/trimvel/MIT.txt licenses/trimvel/CC0-1.0.txt)
if [[ $extras -eq 1 ]]; then
    wanted+=(translations/qtbase_ru.qm licenses/Qt/LGPL-3.0-only.txt licenses/Qt/GPL-3.0-only.txt
             licenses/Qt/copyright.txt licenses/runtime/README.txt)
fi
for file in "${wanted[@]}"; do
    [[ -s "$stage/$file" ]] || fail "missing: $file"
done
if [[ $extras -eq 1 ]]; then
    grep -q "source package qt6-base, version " "$stage/licenses/Qt/README.txt" ||
        fail "licenses/Qt/README.txt does not say which source package Qt was built from"
fi

echo "folder: $(find "$stage" -type f | wc -l) files, $(du -sh "$stage" | cut -f1)"
[[ $failures -eq 0 ]]

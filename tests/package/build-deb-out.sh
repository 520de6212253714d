#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# scripts/build-deb empties the folder it builds into, so it refuses one that it did not make,
# and leaves it as it was: here a folder holding someone's file, and a link to it.
# Usage: build-deb-out.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/theirs"
echo keep >"$work/theirs/file"
ln -s theirs "$work/link"
fail=0
for out in "$work/theirs" "$work/link"; do
    if "$src/scripts/build-deb" --source --out "$out" >"$work/log" 2>&1; then
        echo "build-deb built into $out, which it did not make"
        fail=1
    elif ! grep -q 'is no folder that scripts/build-deb made' "$work/log"; then
        echo "build-deb failed on $out without saying why:"
        cat "$work/log"
        fail=1
    fi
    if [[ "$(cat "$work/theirs/file" 2>/dev/null)" != keep ]]; then
        echo "build-deb --out $out touched what was in it"
        fail=1
    fi
done
[[ $fail -eq 0 ]] && echo "build-deb refused both and left them as they were"
exit "$fail"

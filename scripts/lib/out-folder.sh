# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Sourced by the scripts that build into a folder of their own and empty it first.
# shellcheck shell=bash

# take_out_folder DIR SCRIPT [OURS]: empties DIR and marks it as SCRIPT's, if it is new, one that
# SCRIPT made before (its marker, .made-by-<name>, is in it) or OURS (the project's own folder,
# SCRIPT's even from before the marker); any other folder, such as a home folder, is refused
# and left as it is.
take_out_folder() {
    local dir="$1" script="$2" ours="${3:-}"
    local marker="$dir/.made-by-${script##*/}"
    if [[ -e "$dir" && ! -e "$marker" && "$dir" != "$ours" ]]; then
        echo "error: $dir is there and is no folder that $script made (it has no" \
             "${marker##*/}); $script empties its folder, so give --out a new one" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
    mkdir -p "$dir"
    touch "$marker"
}

# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Sourced by the package tests that try the tree with other Debian versions.
# shellcheck shell=bash

# entry_on_top VERSION CHANGELOG [OUT]: CHANGELOG with a test upload of VERSION on top, as an
# upload puts its entry there, written to OUT (CHANGELOG itself when not given).
entry_on_top() {
    local out="${3:-$2}"
    {
        printf 'trimvel (%s) unstable; urgency=medium\n\n  * A test upload.\n\n' "$1"
        printf ' -- Разработчики Тримвеля <trimvel@trimvel.example>  Sat, 26 Dec 2026 12:00:00 +0000\n\n'
        cat "$2"
    } >"$out.new"
    mv "$out.new" "$out"
}

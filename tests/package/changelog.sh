# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Sourced by the tests that try the tree with other versions, Debian's and upstream's.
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

# heading_on_top HEADING NEWS [OUT]: NEWS (a NEWS.md) with a release of HEADING ("## X.Y.Z
# (YYYY-MM-DD)") and a line of notes above its newest one, written to OUT (NEWS itself when not
# given).
heading_on_top() {
    local out="${3:-$2}"
    awk -v heading="$1" '
        !done && /^## / {
            print heading "\n\n- Проверочный выпуск. / A trial release.\n"
            done = 1
        }
        { print }' "$2" >"$out.new"
    mv "$out.new" "$out"
}

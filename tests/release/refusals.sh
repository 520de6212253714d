#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# scripts/release builds only a release that one tag states whole, and refuses anything else
# before it builds a thing, saying what is wrong: each case is a clone of the last commit, put
# in that state.
# Usage: refusals.sh PROJECT_DIR WORK_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
project="$1" work="$2"
# shellcheck source=tests/package/changelog.sh
source "$here/../package/changelog.sh"
git=(git -c safe.directory="$project")
if ! "${git[@]}" -C "$project" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "SKIP: $project is no git repository here, so there is no commit to clone"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work"
identity=(-c user.name=trimvel -c user.email=trimvel@trimvel.example)
read -r version _ < <(cmake -P "$project/cmake/release.cmake")

# The state, then a few words of what the refusal must say.
cases=(
    "untagged          carries no tag v$version"
    "tag-elsewhere     is on commit"
    "uncommitted       tracked files have changes"
    "debian-other      is not NEWS.md's version $version"
    "foreign-out       is no folder that scripts/release made"
)
fail=0
for case in "${cases[@]}"; do
    read -r state expected <<<"$case"
    clone="$work/$state"
    "${git[@]}" clone -q --shared "$project" "$clone"
    g() { git -C "$clone" "${identity[@]}" "$@"; }
    options=()
    case "$state" in
        untagged) ;;
        tag-elsewhere)
            g tag -a "v$version" -m test
            g commit -q --allow-empty -m "after the release" ;;
        uncommitted)
            g tag -a "v$version" -m test
            echo "- Не записано." >>"$clone/NEWS.md" ;;
        debian-other)
            entry_on_top "9.9.9-1" "$clone/debian/changelog"
            g commit -q -a -m "another upstream in debian/changelog"
            g tag -a "v$version" -m test ;;
        foreign-out)
            g tag -a "v$version" -m test
            mkdir -p "$work/someone-elses"
            touch "$work/someone-elses/keep-me"
            options=(--out "$work/someone-elses") ;;
    esac
    if (cd "$clone" && scripts/release "${options[@]}") >"$clone.log" 2>&1; then
        echo "$state: released, but must be refused"
        fail=1
    elif ! grep -qF "$expected" "$clone.log" || grep -q '^== release: the upstream tarball' "$clone.log"; then
        echo "$state: expected a refusal saying \"$expected\" before any build; it said:"
        cat "$clone.log"
        fail=1
    else
        echo "$state: refused: $(tr '\n' ' ' <"$clone.log" | cut -c1-150)…"
    fi
done
if [[ ! -e "$work/someone-elses/keep-me" ]]; then
    echo "foreign-out: the folder given was emptied"
    fail=1
fi
exit "$fail"

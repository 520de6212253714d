#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Runs the package's own tests (debian/tests) with autopkgtest on the packages that
# build-in-root.sh built, in a fresh minimal root of this release as the test bed (autopkgtest's
# chroot server; no build-essential, which would hide a dependency the package lacks):
# autopkgtest installs the package and what the tests depend on there, then runs each test
# against the installed /usr/bin/trimvel as an ordinary user, as Debian's CI does.
# Usage: autopkgtest.sh OUT_DIR   (its results go to OUT_DIR/autopkgtest/)
set -euo pipefail
out="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"
deb="$(one_built "$out" 'trimvel_*.deb')"
dsc="$(one_built "$out" '*.dsc')"
ensure_base minbase
root="$out/autopkgtest-root"
rm -rf "$out/autopkgtest"
trap 'rm -rf --one-file-system "$root"' EXIT
new_root "$root" minbase
in_root "$root" useradd --create-home --shell /bin/sh tester
# The desktop's X server listens on an abstract socket, which the chroot shares with this
# machine: on a shared machine it keeps to the display numbers it was given.
env=()
if [[ -n "${TRIMVEL_TEST_DISPLAYS:-}" ]]; then
    env=(--env "TRIMVEL_TEST_DISPLAYS=$TRIMVEL_TEST_DISPLAYS")
fi
with_mounts "$root" autopkgtest --output-dir "$out/autopkgtest" --user tester "${env[@]}" \
    "$deb" "$dsc" -- chroot "$root"
# Debian 13's autopkgtest puts the seconds since its start before each line of the test's.
if ! grep -Eq '^( *[0-9]+s )?the test runs as tester$' "$out/autopkgtest/log"; then
    echo "the package's test did not run as the ordinary user tester:"
    grep 'the test runs as' "$out/autopkgtest/log" || echo "(it never said as whom)"
    exit 1
fi
echo "the package's test ran as the ordinary user tester"
# What the package recommends came into the test bed through the tests' @recommends@: the
# packages that autopkgtest records there for the test, beyond the test bed's own, hold it.
installed="$out/autopkgtest/calculation-packages"
while read -r wanted; do
    [[ -n "$wanted" ]] || continue
    if ! awk -F '\t' -v p="$wanted" '$1 == p { found = 1 } END { exit !found }' "$installed"; then
        echo "the test bed lacked $wanted, which the package recommends; it had, for the test:"
        cat "$installed"
        exit 1
    fi
    echo "the test bed had $wanted, which the package recommends"
done < <(dpkg-deb --field "$deb" Recommends | sed 's/ *([^)]*)//g; s/ *|[^,]*//g; s/, */\n/g')

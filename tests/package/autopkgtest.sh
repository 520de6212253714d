#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Runs the package's own tests (debian/tests) with autopkgtest on the packages that
# build-in-root.sh built, in a fresh build root of this release as the test bed (autopkgtest's
# chroot server): autopkgtest installs the package and what the tests depend on there, then
# runs each test against the installed /usr/bin/trimvel.
# Usage: autopkgtest.sh OUT_DIR   (its results go to OUT_DIR/autopkgtest/)
set -euo pipefail
out="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"
deb="$(one_built "$out" 'trimvel_*.deb')"
dsc="$(one_built "$out" '*.dsc')"
ensure_base
root="$out/autopkgtest-root"
rm -rf "$out/autopkgtest"
trap 'rm -rf --one-file-system "$root"' EXIT
new_root "$root"
# The desktop's X server listens on an abstract socket, which the chroot shares with this
# machine: on a shared machine it keeps to the display numbers it was given.
env=()
if [[ -n "${TRIMVEL_TEST_DISPLAYS:-}" ]]; then
    env=(--env "TRIMVEL_TEST_DISPLAYS=$TRIMVEL_TEST_DISPLAYS")
fi
with_mounts "$root" autopkgtest --output-dir "$out/autopkgtest" "${env[@]}" \
    "$deb" "$dsc" -- chroot "$root"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Debian's reprotest on the README's recipe (scripts/build-deb) for the last commit: a control
# build, then a build under every variation reprotest can make here (the environment, the build
# path, the kernel's name and address layout, the number of CPUs, the time a year ahead,
# HOME, the locale, PATH, the time zone, the umask, and where they work the file order and the
# host name), and the source package and both binary packages compared byte for byte.
# The file order needs FUSE (disorderfs), which not every machine has a device for; the host
# name needs a user namespace, which a chroot refuses (the run on the other release): each is
# left out, saying so, where it cannot run. The user stays: varying it needs a second account
# set up for builds. reproducible.sh builds two clones, with the tests and without.
# Usage: reprotest.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
rm -rf --one-file-system "$work"
mkdir -p "$work"
git -c safe.directory="$src" clone --quiet --shared "$src" "$work/src"

vary=(--vary=-user_group)
if [[ ! -c /dev/fuse ]] || ! command -v disorderfs >/dev/null; then
    echo "the file order stays: no FUSE device or no disorderfs here"
    vary+=(--vary=-fileordering)
fi
if ! unshare -r --uts true 2>/dev/null; then
    echo "the host name stays: no user namespace here"
    vary+=(--vary=-domain_host)
fi
log="$work/reprotest.log"
cd "$work"
if ! reprotest "${vary[@]}" --min-cpus "${TRIMVEL_PACKAGE_JOBS:-$(nproc)}" --no-diffoscope \
        --store-dir "$work/store" -c 'scripts/build-deb --out build/deb' src \
        'build/deb/*.deb build/deb/*.dsc build/deb/*.tar.xz' -- null >"$log" 2>&1; then
    echo "reprotest failed; what it said (all of it in $log):"
    grep -E '^(WARNING|ERROR):reprotest|^(Binary files|Files) .* differ$' "$log" | head -n 20 || true
    tail -n 12 "$log"
    exit 1
fi
sed -n '/^Reproduction successful/,$p' "$log"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The upgrade users make to this Debian release: the package as the release before carries it
# (this source package rebuilt for that release's backports, in a fresh build root of it), on
# a minimal system of that release; then the system dist-upgraded to this release and the
# package upgraded to the build that build-in-root.sh made. That is piuparts' upgrade mode
# between two releases; piuparts then purges the package and checks that the system is as the
# same upgrade leaves it without the package. Upgrades come from the main archive of the
# mirror apt uses here, as piuparts' own upgrade tests take them.
# Usage: dist-upgrade.sh OUT_DIR   (OUT_DIR as build-in-root.sh left it; this test's build,
#   root and log go to OUT_DIR/dist-upgrade/)
set -euo pipefail
out="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"
deb="$(one_built "$out" 'trimvel_*.deb')"
dsc="$(one_built "$out" '*.dsc')"
this="$codename"

# The Debian releases in order, the supported ones and the next.
releases=(bookworm trixie forky)
previous=
for i in "${!releases[@]}"; do
    if [[ "${releases[i]}" == "$this" && $i -gt 0 ]]; then
        previous="${releases[i - 1]}"
    fi
done
if [[ -z "$previous" ]]; then
    echo "no supported Debian release comes before $this: there is no upgrade to test here" \
         "(the run on the next release tests the upgrade from this one)"
    exit 77
fi
mirror="$("$here/../../scripts/debian-mirrors" | awk -v s="$this" '$3 == s { print $2; exit }')"
[[ -n "$mirror" ]] || { echo "apt has no main archive of $this here"; exit 1; }

work="$out/dist-upgrade"
rm -rf --one-file-system "$work"
mkdir -p "$work/repo"
build_root="$work/build-root" root="$work/root"
trap 'rm -rf --one-file-system "$build_root" "$root"' EXIT

# The package as $previous's users have it.
use_release "$previous"
ensure_base
echo "building $(basename "$dsc") for $previous-backports in a fresh $previous build root"
start=$SECONDS
if ! build_binaries "$build_root" "$work/build.log" "$dsc" "${TRIMVEL_PACKAGE_JOBS:-$(nproc)}" nocheck \
        "$previous-backports"; then
    echo "the build for $previous failed; the end of $work/build.log:"
    tail -n 25 "$work/build.log"
    exit 1
fi
echo "built in $((SECONDS - start)) s: $(grep -m1 '^rebuilt for ' "$work/build.log")"
cp "$build_root"/build/trimvel_*.deb "$work/repo/"
old="$(dpkg-deb --field "$work"/repo/trimvel_*.deb Version)"
new="$(dpkg-deb --field "$deb" Version)"
if ! dpkg --compare-versions "$old" lt "$new"; then
    echo "the $previous build ($old) is not older than this release's ($new)"
    exit 1
fi
(cd "$work/repo" && dpkg-scanpackages . >Packages 2>/dev/null)

ensure_base minbase
new_root "$root" minbase
# The release upgraded to may need apt options of its own (testing's Release file served past
# its Valid-Until date): the old release's root takes them before piuparts runs apt there.
release_apt_config "$this" >>"$root/etc/apt/apt.conf.d/99trimvel-upgrade"
echo "piuparts: trimvel $old on $previous, the system upgraded to $this, then trimvel $new"
start=$SECONDS
if ! piuparts --existing-chroot "$root" --hard-link -d "$previous" -d "$this" -m "$mirror main" \
        --extra-repo "deb [trusted=yes] file://$work/repo ./" --bindmount "$work/repo" \
        --log-file "$work/piuparts.log" "$deb" >/dev/null 2>&1; then
    echo "piuparts failed; the end of $work/piuparts.log:"
    tail -n 40 "$work/piuparts.log"
    exit 1
fi
echo "piuparts took $((SECONDS - start)) s"
# piuparts passes an upgrade test without the upgrade when apt knows no old package; the log
# must show the old package installed on $previous and the new one unpacked over it.
grep -E '^.{0,12}(INFO|DEBUG): .*(PASS|FAIL)|Unpacking trimvel' "$work/piuparts.log" | tail -n 6
fail=0
if ! grep -qF "Unpacking trimvel ($old) ..." "$work/piuparts.log"; then
    echo "the log shows no trimvel $old installed on $previous"
    fail=1
fi
if ! grep -qF "Unpacking trimvel ($new) over ($old)" "$work/piuparts.log"; then
    echo "the log shows no upgrade of trimvel from $old to $new"
    fail=1
fi
exit "$fail"

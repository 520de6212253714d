#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# piuparts on the package that build-in-root.sh built, in a fresh minimal root of this release
# (as piuparts makes its own: no build-essential, which would hide a missing dependency):
# installs it, purges it and checks that the system is as before; and when an earlier run left
# its package of an older version, installs that one through apt first and upgrades it to this
# build (the same version again would be no upgrade: dist-upgrade.sh tests the upgrade users
# make). This run's package then becomes the earlier build for the next run.
# Usage: piuparts.sh OUT_DIR   (its log goes to OUT_DIR/piuparts.log)
set -euo pipefail
out="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"
deb="$(one_built "$out" 'trimvel_*.deb')"
shopt -s nullglob
ensure_base minbase
root="$out/piuparts-root"
previous="$cache/previous/$codename-$arch"
repo="$out/previous"
rm -rf "$repo" "$out/piuparts.log"
trap 'rm -rf --one-file-system "$root" "$repo"' EXIT
new_root "$root" minbase

upgrade=()
earlier=("$previous"/trimvel_*.deb)
version="$(dpkg-deb --field "$deb" Version)"
if [[ ${#earlier[@]} -eq 1 ]] &&
        ! dpkg --compare-versions "$(dpkg-deb --field "${earlier[0]}" Version)" lt "$version"; then
    echo "the earlier build, $(basename "${earlier[0]}"), is not older than $version:" \
         "install and purge only"
elif [[ ${#earlier[@]} -eq 1 ]]; then
    # The earlier build as a one-package apt repository, which piuparts installs from first.
    mkdir -p "$repo"
    cp "${earlier[0]}" "$repo/"
    (cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
    # piuparts keeps the root's own sources (the build root's mirror entries), so the
    # repository goes in beside them; piuparts mounts it at the same path inside.
    echo "deb [trusted=yes] file://$repo ./" >"$root/etc/apt/sources.list.d/earlier-build.list"
    upgrade=(--bindmount "$repo")
    echo "upgrade from the earlier build: $(basename "${earlier[0]}"), $(sha256sum <"${earlier[0]}" | cut -c1-16)…"
else
    echo "no earlier build in $previous yet: install and purge only, the upgrade on the next run"
fi
piuparts --existing-chroot "$root" --hard-link --keep-sources-list -d "$codename" \
    --log-file "$out/piuparts.log" "${upgrade[@]}" "$deb" >/dev/null 2>&1 || {
    echo "piuparts failed; the end of $out/piuparts.log:"
    tail -n 40 "$out/piuparts.log"
    exit 1
}
grep -E 'PASS|FAIL|Installation of|upgrade' "$out/piuparts.log" | tail -n 12
mkdir -p "$previous"
rm -f "$previous"/trimvel_*.deb
cp "$deb" "$previous/"

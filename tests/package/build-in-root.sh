#!/usr/bin/env bash
# Builds the source package of the tracked files as they stand (scripts/build-deb --source),
# then builds the binary package from it in a fresh build root of this Debian release that
# holds only build-essential and what debian/control's Build-Depends name, as an unprivileged
# user: a build dependency that debian/control leaves out fails the build here.
# Usage: build-in-root.sh SOURCE_DIR OUT_DIR
#   OUT_DIR then holds the source package, the binary packages, both .changes, the build log
#   (build.log), the compile commands of the build (compile_commands.json) and the program's
#   package unpacked (unpacked/).
set -euo pipefail
src="$1"
out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"

rm -rf --one-file-system "$out"
"$src/scripts/build-deb" --source --out "$out"
dsc="$(one_built "$out" '*.dsc')"
ensure_base

root="$out/root"
trap 'rm -rf --one-file-system "$root"' EXIT
new_root "$root"
mkdir "$root/build"
cp "$dsc" "$out"/*.tar.* "$root/build/"
chown -R nobody:nogroup "$root/build"
name="$(basename "$dsc")"
jobs="${TRIMVEL_PACKAGE_JOBS:-4}"
echo "building $name in a fresh $codename build root ($jobs jobs); log: $out/build.log"
if ! in_root "$root" sh -euc '
        apt-get update -qq
        apt-get build-dep -y -qq --no-install-recommends "/build/$1"
        cd /build
        setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/build \
            DEB_BUILD_OPTIONS="parallel=$2" sh -euc "
            dpkg-source -x \"$1\" src
            cd src
            dpkg-buildpackage -us -uc -b"
    ' sh "$name" "$jobs" >"$out/build.log" 2>&1; then
    echo "the build in the clean root failed; its errors, then the end of $out/build.log:"
    grep -E -A8 '^CMake Error|error:|^E: ' "$out/build.log" | head -n 40 || true
    echo ...
    tail -n 8 "$out/build.log"
    exit 1
fi
cp "$root"/build/*.deb "$root"/build/*.buildinfo "$root"/build/*.changes "$out/"
cp "$root"/build/src/obj-*/compile_commands.json "$out/"
dpkg-deb --extract "$out"/trimvel_*.deb "$out/unpacked"
cd "$out"
sha256sum -- *.deb

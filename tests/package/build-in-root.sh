#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Builds the source package of the tracked files as they stand (scripts/build-deb --source),
# then builds the binary packages from it in a fresh build root of this Debian release that
# holds only build-essential and what debian/control's Build-Depends name, as an unprivileged
# user: a build dependency that debian/control leaves out fails the build here. The build runs
# the core's tests on this machine's architecture, as a build daemon does, and its log must show
# them passed. Beside it, in a second fresh root, the same build without tests (the nocheck
# build profile and option, as a build daemon asked for it sets both): that root gets no
# GoogleTest, the build runs no test, and it must make the very same packages.
# Usage: build-in-root.sh SOURCE_DIR OUT_DIR
#   OUT_DIR then holds the source package, the binary packages, both .changes, the build log
#   (build.log), the compile commands of the build (compile_commands.json), the program's
#   package unpacked (unpacked/), the files its control was made from (built/: debian/control,
#   debian/changelog, the substitution variables), and the packages and log of the build without
#   tests (nocheck/).
set -euo pipefail
src="$1"
out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/buildroot.sh"

rm -rf --one-file-system "$out"
"$src/scripts/build-deb" --source --out "$out"
dsc="$(one_built "$out" '*.dsc')"
ensure_base
name="$(basename "$dsc")"
jobs="${TRIMVEL_PACKAGE_JOBS:-$(nproc)}"

roots=("$out/root" "$out/root-nocheck")
trap 'rm -rf --one-file-system "${roots[@]}"' EXIT

# failed WHAT LOG: what went wrong in LOG, for a build that failed.
failed() {
    echo "$1 failed; its errors, then the end of $2:"
    grep -E -A8 '^CMake Error|error:|^E: |tests failed out of|\*\*\*Failed|  Failed  ' "$2" \
        | head -n 40 || true
    echo ...
    tail -n 8 "$2"
    exit 1
}

mkdir "$out/nocheck"
echo "building $name in two fresh $codename build roots ($jobs jobs each), with the core's" \
     "tests and without; logs: $out/build.log, $out/nocheck/build.log"
start=$SECONDS
build_binaries "${roots[1]}" "$out/nocheck/build.log" "$dsc" "$jobs" nocheck &
nocheck_build=$!
with_tests=0
build_binaries "${roots[0]}" "$out/build.log" "$dsc" "$jobs" || with_tests=$?
echo "the build with the core's tests took $((SECONDS - start)) s"
without_tests=0
wait "$nocheck_build" || without_tests=$?
echo "both builds took $((SECONDS - start)) s"
[[ $with_tests -eq 0 ]] || failed "the build in the clean root" "$out/build.log"
[[ $without_tests -eq 0 ]] || failed "the build without tests (nocheck)" "$out/nocheck/build.log"

fail=0
# Both built as sbuild builds: no network but the loopback, and no HOME.
for log in "$out/build.log" "$out/nocheck/build.log"; do
    grep -E '^(network interfaces|HOME)' "$log" || true
    if ! grep -qx 'network interfaces: lo' "$log" ||
            ! grep -qx 'HOME /sbuild-nonexistent does not exist' "$log"; then
        echo "$log: not built without a network and a HOME"
        fail=1
    fi
done
# The tests ran on this machine's architecture, under dh_auto_test, and passed: CTest's summary
# names how many, and none may have failed.
log="$out/build.log"
host="$(sed -n 's/^dpkg-buildpackage: info: host architecture //p' "$log")"
summary="$(sed -n '/^ *dh_auto_test/,$p' "$log" \
           | grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' || true)"
echo "host architecture: ${host:-none named}; the core's tests: ${summary:-no summary}"
if [[ "$host" != "$arch" ]]; then
    echo "the build was for ${host:-no named architecture}, not this machine's $arch"
    fail=1
fi
if ! [[ "$summary" =~ ^100%\ tests\ passed,\ 0\ tests\ failed\ out\ of\ [1-9][0-9]*$ ]]; then
    echo "dh_auto_test shows no core test passed in $log"
    fail=1
fi
grep -E '^core +=' "$log" || true

# The build without tests: no GoogleTest in its root, no test run, and the same packages.
log="$out/nocheck/build.log"
grep -E '^libgtest-dev: ' "$log"
if ! grep -qx 'libgtest-dev: not-installed' "$log"; then
    echo "the root of the build without tests has libgtest-dev"
    fail=1
fi
if grep -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#)|tests passed|tests failed' "$log"; then
    echo "the build without tests ran tests"
    fail=1
fi
cp "${roots[1]}"/build/*.deb "$out/nocheck/"
mapfile -t made < <(cd "${roots[0]}/build" && ls -- *.deb)
mapfile -t made_nocheck < <(cd "$out/nocheck" && ls -- *.deb)
if [[ "${made[*]}" != "${made_nocheck[*]}" ]]; then
    echo "the builds made other packages: ${made[*]} with the tests, ${made_nocheck[*]} without"
    fail=1
fi
for deb in "${made[@]}"; do
    with="${roots[0]}/build/$deb" without="$out/nocheck/$deb"
    if [[ ! -f "$without" ]]; then
        continue
    elif cmp -s "$with" "$without"; then
        echo "$deb: the same bytes with and without the tests"
    else
        echo "$deb differs between the builds with and without the tests:"
        diff <(dpkg-deb --info "$with"; dpkg-deb --contents "$with") \
             <(dpkg-deb --info "$without"; dpkg-deb --contents "$without") || true
        fail=1
    fi
done

cp "${roots[0]}"/build/*.deb "${roots[0]}"/build/*.buildinfo "${roots[0]}"/build/*.changes "$out/"
cp "${roots[0]}"/build/src/obj-*/compile_commands.json "$out/"
mkdir "$out/built"
cp "${roots[0]}"/build/src/debian/{control,changelog,trimvel.substvars} "$out/built/"
dpkg-deb --extract "$out"/trimvel_*.deb "$out/unpacked"
cd "$out"
sha256sum -- *.deb
exit "$fail"

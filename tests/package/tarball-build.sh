#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The upstream tarball as a packager of any distribution takes it: unpacked into a fresh folder
# that is no git checkout, with no debian/, it configures, builds, runs the core's tests and
# installs with CMake alone, and the installed tree holds the program, its desktop files, its
# manual pages and upstream's licence.
# Usage: tarball-build.sh SOURCE_DIR WORK_DIR APP_ID ICON_SIZES
set -euo pipefail
src="$1"
work="$2"
id="$3"
sizes="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf --one-file-system "$work"
mkdir -p "$work"
tarball="$("$src/scripts/upstream-tarball" "$work")"
echo "the tarball: $(basename "$tarball")"

# A folder of its own outside the project, so that nothing finds the project's checkout above it.
fresh="$(mktemp -d "${TMPDIR:-/tmp}/trimvel-tarball.XXXXXX")"
trap 'rm -rf --one-file-system "$fresh"' EXIT
cd "$fresh"
tar -xJf "$tarball"
top="$(basename "$tarball" .tar.xz)"
if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    echo "$fresh/$top is inside a git checkout: it would not show what a bare tarball builds"
    exit 1
fi
if [[ -e "$top/debian" ]]; then
    echo "the tarball holds debian/, which is Debian's, not upstream's"
    exit 1
fi

# step NAME COMMAND...: runs one step, its output in WORK_DIR/NAME.log, the end of it on failure.
step() {
    local name="$1"
    shift
    if ! "$@" >"$work/$name.log" 2>&1; then
        echo "$name failed: $*; the end of $work/$name.log:"
        tail -n 30 "$work/$name.log"
        exit 1
    fi
}
jobs="${TRIMVEL_PACKAGE_JOBS:-$(nproc)}"
step configure cmake -S "$top" -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTRIMVEL_TESTS=core -DTRIMVEL_BUILD_BENCHMARKS=OFF
step build cmake --build build --parallel "$jobs"
step test ctest --test-dir build --parallel "$jobs" --output-on-failure
grep -E "tests passed" "$work/test.log"
if ! grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$work/test.log"; then
    echo "the core's tests did not all run and pass"
    exit 1
fi
DESTDIR="$fresh/installed" step install cmake --install build
echo "installed:"
(cd "$fresh/installed" && find . -type f | sort | sed 's|^\./|  /|')
"$here/check-installed.sh" "$fresh/installed/usr" "$id" "$sizes"

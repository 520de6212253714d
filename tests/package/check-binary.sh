#!/usr/bin/env bash
# Checks the program as the .deb and `cmake --install` put it in place: built with every
# protection of Debian's hardened build flags (hardening-check), asking the dynamic linker to
# search no folders of its own (no RUNPATH or RPATH), and carrying no compiler notes (.comment).
# Usage: check-binary.sh DEB_DIR STAGE_ROOT BUILD_DIR
#   STAGE_ROOT is the DESTDIR of a /usr install; BUILD_DIR holds compile_commands.json
set -euo pipefail
debdir="$1"
stage="$2"
builddir="$3"
shopt -s nullglob
debs=("$debdir"/*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "expected one .deb in $debdir, found ${#debs[@]}"
    exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb --fsys-tarfile "${debs[0]}" | tar -x -C "$tmp" ./usr/bin/trimvel

fail=0

# Two protections leave no trace that hardening-check can rely on in this program. Fortify
# guards a C library call only where the compiler knows the size of the buffer, and the
# program's only such calls, memcpy and memset inside the standard library's strings, copy
# sizes known at run time alone; and no function has a frame large enough to need a stack
# clash probe. Their flags must be on every compile of the program's sources instead. Control
# flow marking needs every object linked to carry it, which Debian 12's C start files do not.
python3 - "$builddir/compile_commands.json" "$(uname -m)" <<'PY' || fail=1
import json, sys
wanted = ["-D_FORTIFY_SOURCE=", "-fstack-protector-strong", "-fstack-clash-protection"]
if sys.argv[2] == "x86_64":
    wanted.append("-fcf-protection")
compiles = [e for e in json.load(open(sys.argv[1])) if "/ui/" in e["file"] or "/core/" in e["file"]]
if not compiles:
    sys.exit(f"no compile of the program's sources in {sys.argv[1]}")
missing = 0
for entry in compiles:
    lacking = [flag for flag in wanted if flag not in entry["command"]]
    if lacking:
        print(f"{entry['file']} is compiled without {' '.join(lacking)}")
        missing = 1
sys.exit(missing)
PY

for program in "$tmp/usr/bin/trimvel" "$stage/usr/bin/trimvel"; do
    hardening-check --nofortify --nocfprotection "$program" || fail=1
    paths=$(readelf --dynamic "$program" | grep -E '\((RUNPATH|RPATH)\)' || true)
    if [[ -n "$paths" ]]; then
        echo "$program asks the dynamic linker to search its own folders: $paths"
        fail=1
    fi
    if readelf --section-headers "$program" | grep -q '\.comment'; then
        echo "$program keeps the compiler's notes (.comment)"
        fail=1
    fi
done
exit "$fail"

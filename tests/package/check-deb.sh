#!/usr/bin/env bash
# Checks the built .deb: dependencies from the library scan plus the run-time data packages,
# the same files as `cmake --install` puts in place, and not one lintian tag, down to the
# pedantic ones.
# Usage: check-deb.sh DEB_DIR STAGE_ROOT   (STAGE_ROOT is the DESTDIR of a /usr install)
set -euo pipefail
debdir="$1"
stage="$2"
shopt -s nullglob
debs=("$debdir"/*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "expected one .deb in $debdir, found ${#debs[@]}"
    exit 1
fi
deb="${debs[0]}"
fail=0

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# libc6 and libqt6widgets6 can only come from dpkg-shlibdeps; the other two are stated.
for pkg in libc6 libqt6widgets6 fonts-liberation2 qt6-translations-l10n; do
    if ! grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends"; then
        echo "Depends lacks $pkg"
        fail=1
    fi
done

# Every installed file must be in the package, and nothing else.
diff <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort) \
     <(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort) \
    || { echo "the .deb and cmake --install disagree on the files above"; fail=1; }

lintian --fail-on error,warning,info,pedantic --info --pedantic --tag-display-limit 0 "$deb" || fail=1
exit "$fail"

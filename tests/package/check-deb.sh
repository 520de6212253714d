#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Checks the packages that build-in-root.sh built: the program's dependencies (from the
# library scan plus the run-time data packages, and SSE2 asked for on i386 alone), and not one
# lintian tag, down to the pedantic ones, on the binary package, the source package (.dsc) and
# both uploads (.changes); and Debian's hardening flags on every compiler and linker line of
# the build logs (blhc).
# Usage: check-deb.sh depends|lintian|build_log OUT_DIR
set -euo pipefail
what="$1"
out="$2"
shopt -s nullglob
debs=("$out"/trimvel_*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "expected one trimvel .deb in $out, found ${#debs[@]}"
    exit 1
fi
deb="${debs[0]}"
fail=0

case "$what" in
depends)
    depends=$(dpkg-deb --field "$deb" Depends)
    recommends=$(dpkg-deb --field "$deb" Recommends)
    echo "Depends: $depends"
    echo "Recommends: $recommends"
    # libc6 and libqt6widgets6 can only come from dpkg-shlibdeps; the font is stated, as the
    # real font package of either release.
    # has ITEM: whether one of the dependencies is ITEM, or the package ITEM of some version.
    has() {
        local item
        while read -r item; do
            [[ "$item" == "$1" || "$item" == "$1 ("* ]] && return 0
        done < <(sed 's/, */\n/g' <<<"$depends")
        return 1
    }
    for pkg in libc6 libqt6widgets6 'fonts-liberation (>= 1:2.1) | fonts-liberation2'; do
        if ! has "$pkg"; then
            echo "Depends lacks $pkg"
            fail=1
        fi
    done
    if [[ "$recommends" != qt6-translations-l10n ]]; then
        echo "the package should recommend qt6-translations-l10n alone"
        fail=1
    fi
    # i386 runs the program only with SSE2, for which the core is compiled there: its package
    # pre-depends on sse2-support, which refuses a processor without it before the program is
    # unpacked. The control for i386 is made here from the build's own control, changelog and
    # substitution variables, as dpkg-gencontrol makes it on an i386 build daemon.
    # wants PRE_DEPENDS WHAT ARCH: whether WHAT, a control for ARCH, pre-depends as it should.
    wants() {
        local want=""
        [[ $3 != i386 ]] || want=sse2-support
        echo "$2: Pre-Depends: ${1:-(none)}"
        if [[ "$1" != "$want" ]]; then
            echo "$2 should pre-depend on ${want:-nothing}"
            fail=1
        fi
    }
    own="$(dpkg-deb --field "$deb" Architecture)"
    wants "$(dpkg-deb --field "$deb" Pre-Depends)" "the $own package" "$own"
    for host in i386 amd64 arm64; do
        wants "$(cd "$out/built" && DEB_HOST_ARCH="$host" dpkg-gencontrol -ptrimvel -O \
                 -ccontrol -lchangelog -Ttrimvel.substvars -Pnone | sed -n 's/^Pre-Depends: //p')" \
              "the control made for $host" "$host"
    done
    ;;
lintian)
    files=("$deb" "$out"/*.dsc "$out"/*.changes)
    if [[ ${#files[@]} -lt 4 ]]; then
        echo "expected the .deb, the .dsc and two .changes in $out, found: ${files[*]}"
        exit 1
    fi
    # One source package serves Debian 12, 13 and testing: it keeps the Priority and
    # Rules-Requires-Root fields, which Debian 12's dpkg (before 1.22.13) does not default, and
    # debhelper compat 13, the highest that Debian 12's and 13's debhelper call stable. Testing's
    # lintian calls those redundant or old, at pedantic level; that alone is let pass, by a
    # lintian that knows those tags (an older one refuses to suppress a tag it does not know).
    let_pass=()
    for tag in redundant-priority-optional-field redundant-rules-requires-root-no-field \
               package-uses-old-debhelper-compat-version; do
        if lintian-explain-tags "$tag" >/dev/null 2>&1; then
            let_pass+=("$tag")
        fi
    done
    # The package follows the newest Debian policy (Debian 13's); an older release's lintian,
    # which has not heard of it, says only that, and that alone is let pass there.
    declared="$(sed -n 's/^Standards-Version: *//p' "$out"/*.dsc)"
    known="$(python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["releases"][0]["version"])' \
        /usr/share/lintian/data/debian-policy/releases.json)"
    if dpkg --compare-versions "$declared" gt "$known"; then
        echo "this lintian knows Debian policy up to $known, the package follows $declared"
        let_pass+=(newer-standards-version)
    fi
    suppress=()
    if [[ ${#let_pass[@]} -gt 0 ]]; then
        suppress=(--suppress-tags "$(IFS=,; echo "${let_pass[*]}")")
    fi
    # The tests depend on what the package recommends through autopkgtest's @recommends@, which
    # Debian 12's lintian (2.116) does not know: it calls it an unparsable element of their
    # Depends. That hint, for @recommends@ alone, is let pass where it is the only tag; the tag
    # itself cannot be suppressed, as it must still catch a real unparsable element.
    # only_unknown_recommends REPORT: whether every tag in lintian's REPORT is that hint.
    only_unknown_recommends() {
        local tags hint='^[EWIP]: trimvel source: testsuite-dependency-has-unparsable-elements'
        hint+=' "@recommends@"( \[[^]]*\])?$'
        tags="$(grep -E '^[EWIP]: ' <<<"$1")" || return 1
        ! grep -qvE "$hint" <<<"$tags"
    }
    status=0
    report="$(lintian --fail-on error,warning,info,pedantic --info --pedantic \
        --tag-display-limit 0 "${suppress[@]}" "${files[@]}")" || status=$?
    [[ -z "$report" ]] || printf '%s\n' "$report"
    # Lintian exits with 2 for the tags that --fail-on names, with 1 when it could not check.
    if [[ $status -eq 2 ]] && only_unknown_recommends "$report"; then
        echo "this lintian does not know @recommends@: its hint that @recommends@ is unparsable" \
             "is let pass"
    elif [[ $status -ne 0 ]]; then
        fail=1
    fi
    ;;
build_log)
    # Each compiler and linker line of both builds' logs has Debian's hardening flags. CMake's
    # moc support runs the compiler once to print its predefined macros (-dM -E), which
    # compiles nothing, without the build's flags: blhc is told to pass over that line alone.
    for log in "$out/build.log" "$out/nocheck/build.log"; do
        echo "blhc: $log"
        blhc --debian --all --ignore-line '.* -dM -E -c \S*/Modules/CMakeCXXCompilerABI\.cpp .*' \
            "$log" || fail=1
    done
    ;;
*)
    echo "usage: $0 depends|lintian|build_log OUT_DIR"
    exit 2
    ;;
esac
exit "$fail"

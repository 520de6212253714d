#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Checks the packaged program: built with every protection of Debian's hardened build flags
# that exists on this machine (hardening-check, and the effective flags of every compile of
# its sources), asking the dynamic linker to search no folders of its own (no RUNPATH or
# RPATH), and carrying no compiler notes (.comment).
# Usage: check-binary.sh PROGRAM COMPILE_COMMANDS
#   COMPILE_COMMANDS is the compile_commands.json of the build that made PROGRAM
set -euo pipefail
program="$1"
commands="$2"
cpu="$(uname -m)"
fail=0

# Two protections leave no trace that hardening-check can rely on in this program. Fortify
# guards a C library call only where the compiler knows the size of the buffer, and the
# program's only such calls, memcpy and memset inside the standard library's strings, copy
# sizes known at run time alone; and no function has a frame large enough to need a stack
# clash probe. What counts for them is the flags each compile ends up with: the last word of
# each kind wins, so a later -U_FORTIFY_SOURCE, -fno-stack-clash-protection or
# -fcf-protection=none undoes an earlier flag.
python3 - "$commands" "$cpu" <<'PY' || fail=1
import json, shlex, sys

def effective(words):
    """The setting of each protection after the whole command line, by its last word."""
    got = {"fortify": 0, "fortify-word": None, "optimise": "-O0", "stack-protector": None, "stack-clash": None,
           "cf-protection": None, "branch-protection": None}
    joined = []
    for word in words:  # "-D" "NAME" is "-DNAME"
        if joined and joined[-1] in ("-D", "-U"):
            joined[-1] += word
        else:
            joined.append(word)
    for word in joined:
        if word == "-D_FORTIFY_SOURCE" or word.startswith("-D_FORTIFY_SOURCE="):
            level = word.partition("=")[2] or "1"
            got["fortify"] = int(level) if level.isdigit() else 0
            got["fortify-word"] = word
        elif word == "-U_FORTIFY_SOURCE":
            got["fortify"] = 0
            got["fortify-word"] = word
        elif word.startswith("-O"):
            got["optimise"] = word
        elif word.startswith(("-fstack-protector", "-fno-stack-protector")):
            got["stack-protector"] = word
        elif word in ("-fstack-clash-protection", "-fno-stack-clash-protection"):
            got["stack-clash"] = word
        elif word.startswith(("-fcf-protection", "-fno-cf-protection")):
            got["cf-protection"] = word
        elif word.startswith(("-mbranch-protection=", "-mno-branch-protection")):
            got["branch-protection"] = word
    return got

def faults(got, cpu):
    if got["fortify"] < 2:
        yield (f"{got['fortify-word'] or 'no -D_FORTIFY_SOURCE'} as its last word on fortify "
               "(wanted: -D_FORTIFY_SOURCE=2 or higher)")
    if got["optimise"] == "-O0":
        yield "no optimisation, under which _FORTIFY_SOURCE does nothing"
    if got["stack-protector"] not in ("-fstack-protector-strong", "-fstack-protector-all"):
        yield f"stack protector {got['stack-protector'] or 'not asked for'}"
    if got["stack-clash"] != "-fstack-clash-protection":
        yield f"stack clash probes {got['stack-clash'] or 'not asked for'}"
    if cpu == "x86_64" and got["cf-protection"] not in ("-fcf-protection", "-fcf-protection=full"):
        yield f"control flow protection {got['cf-protection'] or 'not asked for'}"
    if cpu == "aarch64" and got["branch-protection"] != "-mbranch-protection=standard":
        yield f"branch protection {got['branch-protection'] or 'not asked for'}"

entries = json.load(open(sys.argv[1]))
compiles = [e for e in entries if "/ui/" in e["file"] or "/core/" in e["file"]]
if not compiles:
    sys.exit(f"no compile of the program's sources in {sys.argv[1]}")
bad = 0
for entry in compiles:
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    for fault in faults(effective(words), sys.argv[2]):
        print(f"{entry['file']} is compiled with {fault}")
        bad = 1
sys.exit(bad)
PY

# Control flow marking (x86) and branch protection (arm64) reach a program only when every
# object linked into it carries them, the C start files included. A program is judged on them
# only on the processor that has them, and where this release's toolchain marks a minimal
# program built with the flag.
skip=(--nofortify)
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'int main(void) { return 0; }' >"$probe/minimal.c"
marks() {  # marks FLAG PROPERTY: whether a minimal program built with FLAG carries PROPERTY
    gcc -O2 "$1" "$probe/minimal.c" -o "$probe/minimal" 2>/dev/null \
        && readelf --notes "$probe/minimal" | grep -q "$2"
}
if [[ "$cpu" != x86_64 ]] || ! marks -fcf-protection 'x86 feature: IBT, SHSTK'; then
    echo "control flow integrity not judged: no marked program can be linked on $cpu here"
    skip+=(--nocfprotection)
fi
# Debian 12's hardening-check does not look for branch protection at all.
if grep -q -- '--nobranchprotection' "$(command -v hardening-check)"; then
    if [[ "$cpu" != aarch64 ]] || ! marks -mbranch-protection=standard 'AArch64 feature: BTI, PAC'; then
        echo "branch protection not judged: no marked program can be linked on $cpu here"
        skip+=(--nobranchprotection)
    fi
fi
hardening-check "${skip[@]}" "$program" || fail=1

paths=$(readelf --dynamic "$program" | grep -E '\((RUNPATH|RPATH)\)' || true)
if [[ -n "$paths" ]]; then
    echo "$program asks the dynamic linker to search its own folders: $paths"
    fail=1
fi
if readelf --section-headers "$program" | grep -q '\.comment'; then
    echo "$program keeps the compiler's notes (.comment)"
    fail=1
fi
exit "$fail"

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The licence of every file the source package holds: the tracked files, which
scripts/build-deb archives, pass `reuse lint`, and the licence debian/copyright gives each
file (its last matching Files paragraph) is the one the file's own SPDX header names.

Usage: check-licences.py SOURCE_DIR WORK_DIR
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path

# debian/copyright names licences as Debian does; the SPDX headers as SPDX does.
DEBIAN_TO_SPDX = {"Expat": "MIT"}


def tracked_copy(source: Path, tree: Path) -> None:
    listed = subprocess.run(
        ["git", "-c", f"safe.directory={source}", "-C", str(source), "ls-files", "-z"],
        check=True, capture_output=True).stdout.decode().split("\0")
    for name in filter(None, listed):
        target = tree / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, target, follow_symlinks=False)


def glob_to_regex(pattern: str) -> re.Pattern:
    # In debian/copyright, * matches any characters, slashes included, and ? any one.
    parts = ("." if c == "?" else ".*" if c == "*" else re.escape(c) for c in pattern)
    return re.compile("".join(parts) + r"\Z")


def copyright_licences(path: Path) -> list[tuple[list[re.Pattern], str]]:
    paragraphs = []
    for block in re.split(r"\n\s*\n", path.read_text(encoding="utf-8")):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Files" in fields:
            licence = fields["License"].split()[0]
            paragraphs.append(([glob_to_regex(p) for p in fields["Files"].split()],
                               DEBIAN_TO_SPDX.get(licence, licence)))
    return paragraphs


def header_licences(tree: Path) -> dict[str, str]:
    spdx = subprocess.run(["reuse", "--root", str(tree), "spdx"], check=True,
                          capture_output=True, text=True, cwd=tree).stdout
    found, name = {}, None
    for line in spdx.splitlines():
        if line.startswith("FileName: "):
            name = line.removeprefix("FileName: ").removeprefix("./")
        elif line.startswith("LicenseInfoInFile: ") and name:
            found[name] = line.removeprefix("LicenseInfoInFile: ")
    return found


def main() -> int:
    source, work = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    tree = work / "tree"
    tree.mkdir(parents=True)
    tracked_copy(source, tree)

    lint = subprocess.run(["reuse", "--root", str(tree), "lint"], cwd=tree,
                          capture_output=True, text=True)
    print(lint.stdout, end="")
    if lint.returncode != 0:
        print("reuse lint fails on the tracked files", file=sys.stderr)
        return 1

    paragraphs = copyright_licences(tree / "debian/copyright")
    wrong = 0
    for name, licence in sorted(header_licences(tree).items()):
        said = [lic for patterns, lic in paragraphs if any(p.match(name) for p in patterns)]
        if not said or said[-1] != licence:
            print(f"{name}: its header says {licence}, debian/copyright says "
                  f"{said[-1] if said else 'nothing'}")
            wrong += 1
    if wrong:
        return 1
    print("debian/copyright gives every file the licence of its SPDX header")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The licence of every file the source package holds: the tracked files, which
scripts/build-deb archives, pass `reuse lint`, and the licence debian/copyright gives each
file (its last matching Files paragraph) is the one the file's own SPDX header, or REUSE.toml
for a file that cannot carry one, names. REUSE.toml is the one place for those: the tree holds
no .license file and no .reuse/dep5.

Debian 12's reuse (1.1) does not read REUSE.toml; there the copy of the tree is linted with a
.reuse/dep5 made from it, in its place (a newer reuse refuses a tree that holds both).

Usage: check-licences.py SOURCE_DIR WORK_DIR
"""

import re
import shutil
import subprocess
import sys
import tomllib
from pathlib import Path

# debian/copyright names licences as Debian does; the SPDX headers as SPDX does.
DEBIAN_TO_SPDX = {"Expat": "MIT"}


def tracked_copy(source: Path, tree: Path) -> list[str]:
    listed = subprocess.run(
        ["git", "-c", f"safe.directory={source}", "-C", str(source), "ls-files", "-z"],
        check=True, capture_output=True).stdout.decode().split("\0")
    names = list(filter(None, listed))
    for name in names:
        target = tree / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, target, follow_symlinks=False)
    return names


def reads_reuse_toml(work: Path, licences: Path) -> bool:
    # Asked of reuse itself rather than read off its version: a file with no header that
    # REUSE.toml alone annotates passes its lint only where it reads REUSE.toml.
    probe = work / "probe"
    (probe / "LICENSES").mkdir(parents=True)
    shutil.copy(licences / "MIT.txt", probe / "LICENSES")
    (probe / "seed").write_text("12\n", encoding="utf-8")
    # Its header is spelt so that reuse does not read it as this file's own.
    header = "".join(f"# SPDX-{tag}\n"
                     for tag in ("FileCopyrightText: 2026 Probe", "License-Identifier: MIT"))
    (probe / "REUSE.toml").write_text(
        header + 'version = 1\n[[annotations]]\npath = "seed"\n'
        'SPDX-FileCopyrightText = "2026 Probe"\nSPDX-License-Identifier = "MIT"\n',
        encoding="utf-8")
    return subprocess.run(["reuse", "--root", str(probe), "lint"], cwd=probe,
                          capture_output=True).returncode == 0


def as_list(value: str | list[str]) -> list[str]:
    return [value] if isinstance(value, str) else list(value)


def dep5_from_reuse_toml(toml: Path, names: list[str]) -> str:
    """A .reuse/dep5 that gives each file what REUSE.toml's last matching annotation gives it.
    Its Files lists the matched files by name: dep5's * also crosses folders, REUSE.toml's not."""
    annotations = tomllib.loads(toml.read_text(encoding="utf-8")).get("annotations", [])
    winner = {}
    for name in names:
        for index, annotation in enumerate(annotations):
            if any(glob_to_regex(p, reuse_toml=True).match(name) for p in as_list(annotation["path"])):
                winner[name] = index
    paragraphs = ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"]
    for index, annotation in enumerate(annotations):
        files = [name for name in names if winner.get(name) == index]
        if not files:
            continue
        if any(re.search(r"[\s*?]", name) for name in files):
            raise SystemExit(f"dep5 cannot name these files one by one: {files}")
        copyrights = as_list(annotation["SPDX-FileCopyrightText"])
        licence = " AND ".join(as_list(annotation["SPDX-License-Identifier"]))
        paragraphs.append("Files: " + "\n ".join(files) + "\n"
                          + "Copyright: " + "\n ".join(copyrights) + "\n"
                          + f"License: {licence}\n")
    return "\n".join(paragraphs)


def glob_to_regex(pattern: str, reuse_toml: bool = False) -> re.Pattern:
    # In debian/copyright, * matches any characters, slashes included, and ? any one. In
    # REUSE.toml, * matches within one folder, ** across folders, and \ escapes the next
    # character.
    parts, i = [], 0
    while i < len(pattern):
        if reuse_toml and pattern[i] == "\\" and i + 1 < len(pattern):
            parts.append(re.escape(pattern[i + 1]))
            i += 1
        elif reuse_toml and pattern.startswith("**", i):
            parts.append(".*")
            i += 1
        elif pattern[i] == "*":
            parts.append("[^/]*" if reuse_toml else ".*")
        elif pattern[i] == "?" and not reuse_toml:
            parts.append(".")
        else:
            parts.append(re.escape(pattern[i]))
        i += 1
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
    names = tracked_copy(source, tree)

    other_ways = [n for n in names if n.endswith(".license") or n == ".reuse/dep5"]
    if other_ways:
        print("REUSE.toml alone states the licence of a file without a header; these state it "
              "otherwise: " + ", ".join(other_ways), file=sys.stderr)
        return 1

    if (tree / "REUSE.toml").exists() and not reads_reuse_toml(work, tree / "LICENSES"):
        version = subprocess.run(["reuse", "--version"], capture_output=True,
                                 text=True).stdout.splitlines()[0]
        (tree / ".reuse").mkdir()
        (tree / ".reuse/dep5").write_text(
            dep5_from_reuse_toml(tree / "REUSE.toml", names), encoding="utf-8")
        (tree / "REUSE.toml").unlink()
        print(f"{version} does not read REUSE.toml: linting the tree with a .reuse/dep5 made "
              "from it, in its place")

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
            print(f"{name}: its header or REUSE.toml says {licence}, debian/copyright says "
                  f"{said[-1] if said else 'nothing'}")
            wrong += 1
    if wrong:
        return 1
    print("debian/copyright gives every file the licence of its SPDX header or REUSE.toml")
    return 0


if __name__ == "__main__":
    sys.exit(main())

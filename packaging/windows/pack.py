#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""Packs the installed Windows folder into the zip and, with NSIS's makensis, the installer.

Both are the same bytes on every build of one commit: every file is dated by the day of the
release (EPOCH, from NEWS.md, which makensis takes as SOURCE_DATE_EPOCH) or not dated at all, and
listed in name order.
Usage: pack.py FOLDER OUT_DIR BASENAME --epoch SECONDS --makensis PROGRAM --nsi FILE
               --icon FILE --version X.Y.Z --publisher TEXT --copyright TEXT
"""
import argparse
import os
import subprocess
import sys
import time
import zipfile


def listing(folder):
    """The folders and files under `folder`, relative, in name order."""
    folders, files = [], []
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        rel = os.path.relpath(root, folder)
        if rel != ".":
            folders.append(rel)
        files += sorted(os.path.normpath(os.path.join(rel, name)) for name in names)
    return sorted(folders), sorted(files)


def windows_path(rel):
    return "$INSTDIR" + ("" if rel in ("", ".") else "\\" + rel.replace("/", "\\"))


def write_nsis_lists(folder, files, folders, base):
    by_folder = {}
    for rel in files:
        by_folder.setdefault(os.path.dirname(rel), []).append(rel)
    with open(base + ".install.nsh", "w", encoding="utf-8") as out:
        for rel_dir in sorted(by_folder):
            out.write(f'SetOutPath "{windows_path(rel_dir)}"\n')
            for rel in by_folder[rel_dir]:
                out.write(f'File "{os.path.join(folder, rel)}"\n')
    with open(base + ".uninstall.nsh", "w", encoding="utf-8") as out:
        for rel in files:
            out.write(f'Delete "{windows_path(rel)}"\n')
        # The deepest folders first, each removed only once it is empty.
        for rel_dir in sorted(folders, key=lambda d: (-d.count("/"), d)):
            out.write(f'RMDir "{windows_path(rel_dir)}"\n')


def write_zip(folder, files, folders, path, top, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip dates from 1980 on
    with zipfile.ZipFile(path + ".tmp", "w") as archive:
        entries = [(d + "/", None) for d in folders] + [(f, os.path.join(folder, f)) for f in files]
        for rel, source in sorted([(f"{top}/", None)] + [(f"{top}/{r}", s) for r, s in entries]):
            info = zipfile.ZipInfo(rel, date_time=stamp)
            info.create_system = 0  # made on Windows: no Unix owner or mode
            if source is None:
                info.external_attr = 0x10  # a folder
                archive.writestr(info, b"")
                continue
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0x20  # an archive file
            with open(source, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("folder")
    parser.add_argument("out_dir")
    parser.add_argument("basename")
    parser.add_argument("--epoch", required=True, type=int)
    for option in ("makensis", "nsi", "icon", "version", "publisher", "copyright"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    epoch = args.epoch
    folders, files = listing(folder)
    if "trimvel.exe" not in files:
        sys.exit(f"pack.py: {folder} holds no trimvel.exe")

    zip_path = os.path.join(args.out_dir, args.basename + ".zip")
    write_zip(folder, files, folders, zip_path, args.basename, epoch)

    lists = os.path.join(args.out_dir, args.basename + "-files")
    write_nsis_lists(folder, files, folders, lists)
    setup = os.path.join(args.out_dir, args.basename + "-setup.exe")
    version4 = args.version + ".0" * (3 - args.version.count("."))
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch), LC_ALL="C.UTF-8")
    subprocess.run([args.makensis, "-V2", "-INPUTCHARSET", "UTF8", "-NOCD",
                    f"-DVERSION={args.version}", f"-DVERSION4={version4}",
                    f"-DPUBLISHER={args.publisher}", f"-DCOPYRIGHT={args.copyright}",
                    f"-DICON={args.icon}", f"-DFILES={lists}", f"-DOUTFILE={setup}.tmp",
                    args.nsi], check=True, env=env)
    os.replace(setup + ".tmp", setup)
    for path in (zip_path, setup):
        print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""Lists the members of an archive of a release, one a line, in the archive's order:
"NAME<TAB>TIME<TAB>MODE<TAB>SHA-256" (TIME in seconds since 1970 UTC, MODE in octal, "-" for
the SHA-256 of what has no content). Two listings side by side name the members in which two
archives differ; one alone gives each member's name and date to check.

A tar (.tar, .tar.xz, .tar.gz), a zip (whose times, without a time zone, are read as UTC, as the
Windows packing writes them) or a Debian package (.deb: its ar members, and the entries of its
control and data tars as MEMBER/NAME).
Usage: members.py ARCHIVE
"""
import calendar
import hashlib
import io
import sys
import tarfile
import zipfile


def digest(data):
    return hashlib.sha256(data).hexdigest()


def tar_lines(fileobj, prefix=""):
    with tarfile.open(fileobj=fileobj, mode="r:*") as tar:
        for entry in tar:
            content = tar.extractfile(entry) if entry.isfile() else None
            sha = digest(content.read()) if content else "-"
            if entry.issym() or entry.islnk():
                sha = "-> " + entry.linkname
            yield f"{prefix}{entry.name}\t{int(entry.mtime)}\t{entry.mode:o}\t{sha}"


def zip_lines(path):
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            stamp = calendar.timegm(info.date_time + (0, 0, 0))
            sha = "-" if info.is_dir() else digest(archive.read(info))
            yield f"{info.filename}\t{stamp}\t{info.external_attr >> 16:o}\t{sha}"


def ar_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"!<arch>\n"):
        sys.exit(f"members.py: {path} is no ar archive")
    at = 8
    while at < len(data):
        header = data[at:at + 60]
        name = header[0:16].decode().strip().rstrip("/")
        mtime = int(header[16:28])
        mode = header[40:48].decode().strip()
        size = int(header[48:58])
        content = data[at + 60:at + 60 + size]
        yield f"{name}\t{mtime}\t{mode}\t{digest(content)}"
        if ".tar" in name:
            yield from tar_lines(io.BytesIO(content), name + "/")
        at += 60 + size + size % 2


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: members.py ARCHIVE")
    path = sys.argv[1]
    if path.endswith(".zip"):
        lines = zip_lines(path)
    elif path.endswith((".deb", ".ddeb")):
        lines = ar_lines(path)
    else:
        with open(path, "rb") as f:
            lines = list(tar_lines(f))
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()

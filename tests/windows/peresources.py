#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""Prints what a Windows program carries in its resources: the pixel size of each icon image,
and each text of its version information.

Usage: peresources.py PROGRAM.exe
Output: "icon WxH" lines, then "version KEY=VALUE" lines.
"""
import struct
import sys

RT_ICON, RT_VERSION = 3, 16


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("peresources.py: not a PE file")
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], \
        struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        sys.exit("peresources.py: not a 64-bit program")
    resource_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
    table = optional + optional_size
    found = []
    for i in range(count):
        _, size, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        found.append((rva, max(size, raw_size), raw))
    return resource_rva, found


def resources(data):
    """(type, data) of every resource."""
    root_rva, table = sections(data)
    if root_rva == 0:
        return []

    def offset(rva):
        for start, size, raw in table:
            if start <= rva < start + size:
                return raw + rva - start
        sys.exit(f"peresources.py: address {rva:#x} lies in no section")

    base = offset(root_rva)
    out = []

    def walk(directory, depth, kind):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            here = ident if depth == 0 else kind
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, depth + 1, here)
            else:
                rva, size = struct.unpack_from("<II", data, base + target)
                out.append((here, data[offset(rva):offset(rva) + size]))

    walk(0, 0, None)
    return out


def version_texts(blob, start, end):
    """The key and text of every String in a VS_VERSIONINFO tree: each node is its length, its
    value's length, its type (1: text), its key, then its value and its children, each on a
    four-byte boundary."""
    align = lambda n: (n + 3) & ~3  # noqa: E731
    pos = start
    while pos + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", blob, pos)
        if length == 0:
            break
        key_end = pos + 6
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = blob[pos + 6:key_end].decode("utf-16-le")
        value_start = align(key_end + 2)
        if kind == 1 and value_length:
            text = blob[value_start:value_start + 2 * value_length].decode("utf-16-le")
            yield key, text.rstrip("\0")
            children = align(value_start + 2 * value_length)
        else:
            children = align(value_start + value_length)
        yield from version_texts(blob, children, pos + length)
        pos = align(pos + length)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    for kind, blob in resources(data):
        if kind == RT_ICON:
            if blob[:8] == b"\x89PNG\r\n\x1a\n":
                width, height = struct.unpack(">II", blob[16:24])
            else:  # a bitmap: its header, twice as high for the mask
                width, height = struct.unpack_from("<ii", blob, 4)
                height //= 2
            print(f"icon {width}x{height}")
        elif kind == RT_VERSION:
            for key, value in version_texts(blob, 0, len(blob)):
                print(f"version {key}={value}")


main()

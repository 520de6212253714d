#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""pack.py dates the zip and the installer by the newest entry of debian/changelog: where there
is no dpkg (a build on Windows) it reads the sign-off line's date itself, and must come to the
second dpkg-parsechangelog gives, in any time zone the sign-off names.

Usage: pack_epoch_test.py PACK_PY CHANGELOG
"""

import os
import sys
import tempfile
from unittest import mock

# pack.py is a script beside the installer, imported from its folder (leaving no cache there).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
import pack  # noqa: E402
with open(sys.argv[2], encoding="utf-8") as f:
    changelog = f.read()
signoff = next(line for line in changelog.splitlines() if line.startswith(" -- "))
maintainer = signoff.split(">  ", 1)[0] + ">  "

# The project's own newest entry, and others: east and west of Greenwich, a day that crosses
# midnight in UTC, a day of one digit.
dates = [signoff.split(">  ", 1)[1],
         "Mon, 05 Jan 2026 23:30:00 +0300", "Wed, 31 Dec 2025 20:15:07 -0500",
         "Thu, 1 Jan 2026 00:00:01 +1400"]
failures = 0
with tempfile.TemporaryDirectory() as work:
    for date in dates:
        path = os.path.join(work, "changelog")
        with open(path, "w", encoding="utf-8") as f:
            f.write(changelog.replace(signoff, maintainer + date, 1))
        by_dpkg = pack.release_epoch(path)
        with mock.patch.object(pack.shutil, "which", return_value=None):
            by_itself = pack.release_epoch(path)
        print(f"{date}: dpkg {by_dpkg}, without dpkg {by_itself}")
        if by_dpkg != by_itself:
            print(f"FAIL: without dpkg, {date!r} is read as {by_itself}, dpkg reads {by_dpkg}")
            failures += 1
sys.exit(1 if failures else 0)

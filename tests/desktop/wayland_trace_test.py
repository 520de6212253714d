#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The Wayland trace reader of the gnome-wayland scenario, on an excerpt of a real trace in each
format libwayland writes: 1.21 (Debian 12, Qt 6.4), 1.23 (Debian 13, Qt 6.8) and 1.26 (Debian
testing, Qt 6.11, mutter 50), each from a start, a calculation by the keyboard, F1, Space on O`K
and F1 again. Each release runs the
scenario in its own format only; this reads both everywhere."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wayland  # noqa: E402

TRACES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "traces")
KEYS = {code: name for name, code in wayland.KEYCODES.items()}
MAIN, BOX = "Тримвель", "Автор:"

# Every key pressed, in order, as the program received them.
PRESSED = ["0", "Tab", "1", "0", "0", "Tab", "1", "2", "Tab", "space", "F1", "space", "F1", "Alt"]

# Each press that asked for an activation or was F1: the key, the windows asked for before the
# compositor gave one the keyboard, and all asked for up to the next key.
CASES = {
    # Qt 6.4 asks for the focused window at each Tab, and again after the compositor's answer.
    "libwayland-1.21.log": [
        ("Tab", [MAIN], [MAIN]),
        ("Tab", [MAIN], [MAIN]),
        ("Tab", [MAIN], [MAIN]),
        ("F1", [BOX], [BOX, BOX, BOX]),
        # The box's surface is gone, and its id is a token's by then.
        ("space", [], [MAIN, MAIN]),
        ("F1", [BOX], [BOX, BOX, BOX]),
    ],
    # Qt 6.8 (the program before it showed the box without activating it) asks twice for a
    # hidden box, and never at a Tab or after an answer.
    "libwayland-1.23.log": [
        ("F1", [BOX, BOX], [BOX, BOX]),
        ("F1", [BOX, BOX], [BOX, BOX]),
    ],
    # The program as it is now, on Qt 6.11: once for each F1, stamped with the time of day.
    "libwayland-1.26.log": [
        ("F1", [BOX], [BOX]),
        ("F1", [BOX], [BOX]),
    ],
}


class TraceReaderTest(unittest.TestCase):
    def test_each_format(self):
        for name, expected in CASES.items():
            with self.subTest(trace=name):
                presses = wayland.read_trace(os.path.join(TRACES, name))
                self.assertEqual([KEYS.get(press.code, press.code) for press in presses],
                                 PRESSED)
                asked = [(KEYS[press.code], press.before_focus, press.requests)
                         for press in presses if press.requests or press.code == 59]
                self.assertEqual(asked, expected)

    def test_check_of_an_f1(self):
        # The windows asked for before the compositor gave one the keyboard, and in all.
        for before_focus, requests, passes in (
                ([BOX], [BOX], True),
                ([BOX], [BOX, BOX, BOX], True),
                ([BOX, BOX], [BOX, BOX], False),
                ([], [BOX], False),
                ([BOX], [BOX, MAIN], False),
                ([MAIN, BOX], [MAIN, BOX], False)):
            with self.subTest(before_focus=before_focus, requests=requests):
                press = wayland.KeyPress(wayland.KEYCODES["F1"])
                press.before_focus, press.requests = before_focus, requests
                if passes:
                    wayland.check_f1_requests(press, "in the table")
                else:
                    self.assertRaises(wayland.Failure, wayland.check_f1_requests, press,
                                      "in the table")

if __name__ == "__main__":
    unittest.main()

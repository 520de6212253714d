# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""Physical keys on the private desktop: X keycodes sent through XTEST under a real keyboard layout.

`xdotool type` looks up a key for each character and remaps a keycode when the layout has none,
which no keyboard does; here a key is a place on the keyboard, and the layout set with setxkbmap
decides what it types, as it does for the user.
"""

import time

import desktop

# Keys are named by what a US keyboard has printed on them; the number is the X keycode of that
# place on the keyboard (evdev), the same under every layout.
KEYCODES = {
    **{str(digit): 10 + (digit - 1) % 10 for digit in range(10)},
    "minus": 20, "BackSpace": 22, "Tab": 23, "Q": 24, "E": 26, "bracketleft": 34,
    "Return": 36, "Ctrl": 37, "A": 38, "semicolon": 47, "grave": 49, "H": 43, "Shift": 50,
    "Z": 52, "X": 53,
    "C": 54, "V": 55, "comma": 59, "period": 60, "slash": 61, "Alt": 64, "space": 65, "F1": 67,
    "F10": 76, "Num_Lock": 77, "KP_7": 79, "KP_9": 81, "KP_4": 83, "KP_Subtract": 82, "KP_1": 87,
    "KP_0": 90, "KP_Decimal": 91, "KP_Enter": 104, "AltGr": 108, "Home": 110, "Left": 113, "End": 115,
    "Insert": 118, "Delete": 119,
}

# Bits of the core protocol's key and button state.
_NUM_LOCK_MASK = 0x10  # Mod2, where X keeps NumLock
_GROUP_SHIFT = 13      # the active layout group, under XKB


class Keyboard:
    """The X server's keyboard, pressed key by key."""

    def __init__(self, desk):
        from Xlib import display
        self.desk = desk
        self._display = display.Display(desk.display)
        self._root = self._display.screen().root

    def close(self):
        self._display.close()

    def set_layout(self, layouts, options=()):
        """Sets the keyboard layouts ("us,ru") and options as a user's setxkbmap does; the first
        group is active afterwards."""
        self.desk.run(["setxkbmap", "-layout", layouts, "-option", "",
                          *[arg for option in options for arg in ("-option", option)]])
        # Locks outlive a new keymap; a layout starts from a keyboard with NumLock off.
        self.set_num_lock(False)

    def press(self, chord):
        """Presses a chord ("Ctrl+Shift+slash", "KP_1", "AltGr+Q"): each key down in order, then
        up in reverse order, as fingers do."""
        from Xlib import X
        from Xlib.ext import xtest
        codes = [KEYCODES[name] for name in chord.split("+")]
        for event, order in ((X.KeyPress, codes), (X.KeyRelease, reversed(codes))):
            for code in order:
                xtest.fake_input(self._display, event, code)
                self._display.sync()
                time.sleep(0.002)

    def _state(self):
        return self._root.query_pointer().mask

    def num_lock(self):
        return bool(self._state() & _NUM_LOCK_MASK)

    def set_num_lock(self, on):
        if self.num_lock() != on:
            self.press("Num_Lock")
        desktop.wait_for(lambda: self.num_lock() == on, f"NumLock {'on' if on else 'off'}",
                         timeout=5)

    def group(self):
        """The active layout group: 0 for the first layout of set_layout, 1 for the second."""
        return (self._state() >> _GROUP_SHIFT) & 3

    def wait_group(self, group):
        desktop.wait_for(lambda: self.group() == group,
                         f"layout group {group + 1} to be active", timeout=5)


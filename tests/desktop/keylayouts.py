# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""What physical keys type into the three boxes under the keyboard layouts of the calculator's
users: US, Russian alone, US and Russian switched to Russian by Alt+Shift, and German.

One row a case: the layouts it holds for, the box, the box's text before (typed with the digit
keys, caret at its end), the chords pressed and the text after. Keys are named by the US
engraving of their place on the keyboard (see keyboard.py): under the Russian layout "slash" is
the key right of Ю, which types "." and with Shift ","; under the German one it types "-".
Every row ends with a marker (End, then the digit key 8), and its text is read only once the
marker's 8 shows: the program takes keys in the order they come, so by then it has taken every
key of the row, including those that should change nothing.
"""

import collections
import os

import desktop
from desktop import (AUTHOR_OK, AUTHOR_TITLE, CURRENT_BOX, MAX_BOX, MIN_BOX, WARNING_OK,
                     WARNING_TITLE, Failure)
from keyboard import Keyboard

LAYOUTS = {
    # name: (setxkbmap layouts, options, the group the rows run in)
    "us": ("us", (), 0),
    "ru": ("ru", (), 0),
    "us,ru": ("us,ru", ("grp:alt_shift_toggle",), 1),
    "de": ("de", (), 0),
}
ALL = tuple(LAYOUTS)
RUSSIAN = ("ru", "us,ru")
# Layouts whose comma and point have keys of their own.
OWN_COMMA_KEY = ("us", "de")
# Layouts where the right Alt is an Alt; the German one makes it AltGr (ISO Level 3).
RIGHT_ALT_IS_ALT = ("us", "ru", "us,ru")

BOXES = {"Text1": MIN_BOX, "Text2": MAX_BOX, "Text3": CURRENT_BOX}

# Put on the clipboard before the rows: a paste that should not happen shows in the box, a copy
# or cut that should not happen shows on the clipboard.
CLIPBOARD_MARKER = "x;б"

Row = collections.namedtuple("Row", "what layouts box before keys after num_lock author_box",
                             defaults=(False, False))

ROWS = [
    # Digits, point and comma as a typist of each layout types them.
    Row("digit keys", ALL, "Text3", "", ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"],
        "1234567890"),
    Row("point key", OWN_COMMA_KEY, "Text2", "12", ["period"], "12."),
    Row("comma key becomes a point", OWN_COMMA_KEY, "Text3", "12", ["comma", "5"], "12.5"),
    Row("point, right of Ю", RUSSIAN, "Text2", "12", ["slash"], "12."),
    Row("comma, Shift and the key right of Ю, becomes a point", RUSSIAN, "Text3", "",
        ["1", "2", "Shift+slash", "5"], "12.5"),
    Row("Б and Ю, where US has comma and point, are letters", RUSSIAN, "Text1", "12",
        ["comma", "period", "Shift+comma"], "12"),
    # Letters, signs and blanks of each layout are dropped.
    Row("letters and a blank", ALL, "Text1", "12",
        ["Q", "E", "Shift+A", "semicolon", "bracketleft", "space"], "12"),
    Row("shifted digit keys", ALL, "Text2", "12", ["Shift+3", "Shift+4", "Shift+7"], "12"),
    Row("ß on the minus key", ("de",), "Text1", "12", ["minus"], "12"),
    # Numbers need no composition: a digit after a dead key (German ^ left of 1) is the digit.
    Row("the key left of 1, then a digit", ALL, "Text2", "12", ["grave", "2"], "122"),
    # Minus only in the minimum box.
    *[Row(f"minus key in {box}", ("us", "ru", "us,ru"), box, "12", ["minus"], after)
      for box, after in (("Text1", "12-"), ("Text2", "12"), ("Text3", "12"))],
    *[Row(f"minus, right of the point, in {box}", ("de",), box, "12", ["slash"], after)
      for box, after in (("Text1", "12-"), ("Text2", "12"), ("Text3", "12"))],
    # The keypad: digits and its Decimal (a point in US, a comma in Russian and German) with
    # NumLock on, cursor keys with NumLock off; its Enter calculates nothing.
    Row("keypad digits and Decimal, NumLock on", ALL, "Text3", "12",
        ["KP_1", "KP_Decimal", "KP_0"], "121.0", num_lock=True),
    *[Row(f"keypad minus in {box}, NumLock on", ALL, box, "12", ["KP_Subtract"], after,
          num_lock=True) for box, after in (("Text1", "12-"), ("Text2", "12"))],
    Row("keypad Enter", ALL, "Text2", "12", ["KP_Enter"], "12", num_lock=True),
    Row("keypad Home and Delete, NumLock off", ALL, "Text1", "123", ["KP_7", "KP_Decimal"],
        "23"),
    Row("keypad Left, NumLock off", ALL, "Text2", "123", ["KP_4", "9"], "1293"),
    Row("Enter", ALL, "Text3", "12", ["Return"], "12"),
    # A chord with Ctrl or Alt types nothing.
    Row("Ctrl+comma key", ALL, "Text1", "12", ["Ctrl+comma"], "12"),
    Row("Ctrl+point key", ALL, "Text2", "12", ["Ctrl+period"], "12"),
    Row("Ctrl+Shift+the key right of the point", ALL, "Text3", "12", ["Ctrl+Shift+slash"], "12"),
    Row("Ctrl+the key right of the point", ALL, "Text1", "12", ["Ctrl+slash"], "12"),
    Row("Ctrl+digit", ALL, "Text2", "12", ["Ctrl+5"], "12"),
    Row("Alt+digit", ALL, "Text3", "12", ["Alt+5"], "12"),
    Row("Ctrl+Alt+digit", ALL, "Text3", "12", ["Ctrl+Alt+5"], "12"),
    Row("Alt+comma key", ALL, "Text2", "12", ["Alt+comma"], "12"),
    Row("Ctrl+minus and Alt+minus", ("us", "ru", "us,ru"), "Text1", "12",
        ["Ctrl+minus", "Alt+minus"], "12"),
    Row("Ctrl+minus and Alt+minus", ("de",), "Text1", "12", ["Ctrl+slash", "Alt+slash"], "12"),
    Row("Ctrl+keypad digit and Decimal", ALL, "Text3", "12", ["Ctrl+KP_1", "Ctrl+KP_Decimal"],
        "12", num_lock=True),
    Row("right Alt+digit, an Alt there", RIGHT_ALT_IS_ALT, "Text3", "12", ["AltGr+5"], "12"),
    # AltGr is not Alt: what it types goes through the filter like any other character.
    Row("AltGr+Q types @, which is dropped", ("de",), "Text1", "12", ["AltGr+Q"], "12"),
    Row("AltGr+keypad digit types the digit", ("de",), "Text3", "12", ["AltGr+KP_1"], "121",
        num_lock=True),
    # Ctrl+H types Backspace in every layout: the key of H, whichever letter the layout puts there.
    Row("Ctrl+H deletes like Backspace", ALL, "Text2", "123", ["Ctrl+H"], "12"),
    Row("Ctrl+H deletes the selection", ALL, "Text1", "1234", ["Shift+Left", "Shift+Left",
                                                                "Ctrl+H"], "12"),
    Row("Alt+H deletes nothing", ALL, "Text3", "123", ["Alt+H"], "123"),
    Row("Backspace and Ctrl+Backspace", ALL, "Text1", "12", ["BackSpace", "Ctrl+BackSpace"], ""),
    # Clipboard chords type control characters, which are dropped; Shift+Insert pastes.
    Row("Ctrl+V pastes nothing", ALL, "Text1", "12", ["Ctrl+V"], "12"),
    Row("Ctrl+X cuts nothing", ALL, "Text2", "1234", ["Home", "Shift+End", "Ctrl+X"], "1234"),
    Row("Ctrl+C then Ctrl+V copies nothing", ALL, "Text3", "12",
        ["Shift+Home", "Ctrl+C", "End", "Ctrl+V"], "12"),
    Row("Ctrl+A selects nothing, a digit goes in at the caret", ALL, "Text2", "12",
        ["Ctrl+A", "5"], "125"),
    Row("Ctrl+Z undoes nothing", ALL, "Text3", "12", ["5", "Ctrl+Z"], "125"),
    Row("Shift+Insert pastes whatever the clipboard holds", ALL, "Text2", "12", ["Shift+Insert"],
        "12" + CLIPBOARD_MARKER),
    # F1 opens the author box with any modifier and types nothing.
    *[Row(f"{chord} opens the author box", ALL, "Text1", "12", [chord], "12", author_box=True)
      for chord in ("F1", "Shift+F1", "Ctrl+F1", "Alt+F1")],
]


class Clipboard:
    """The X clipboard, held by xclip from a process of its own with a marker text."""

    def __init__(self, desk, text):
        self.desk = desk
        self.text = text
        self._path = os.path.join(desk.dir, "clipboard-marker")
        with open(self._path, "w", encoding="utf-8") as f:
            f.write(text)
        self._owner = None
        self.restore()

    def restore(self):
        """Puts the marker back, should the program have taken the clipboard over."""
        if self._owner is not None:
            self.desk.stop(self._owner)
        self._owner = self.desk.spawn(["xclip", "-selection", "clipboard", "-quiet", "-i",
                                       self._path], log_name="xclip.log")
        desktop.wait_for(lambda: self.desk.selection() == self.text,
                         "the clipboard to hold the marker")


# Under every layout the digit key 8 types "8", and End puts it at the end of the box whatever
# caret and selection a row leaves; no row's keys type an 8 at the end.
MARKER_KEYS = ("End", "8")
MARKER = "8"


def text_before_marker(app, keyboard, box):
    """Presses the marker and returns the box's text before it, once the marker shows; None
    when a box opened over the main window (a warning, the author box), which then took the
    marker."""
    for chord in MARKER_KEYS:
        keyboard.press(chord)
    seen = []

    def marked():
        if app.windows(WARNING_TITLE) or app.windows(AUTHOR_TITLE):
            return (None,)
        seen[:] = [app.box_text(box)]
        return seen[0].endswith(MARKER) and (seen[0][:-len(MARKER)],)

    return desktop.wait_for(marked, lambda: (
        f"the marker {' '.join(MARKER_KEYS)} to put {MARKER!r} at the end of the box {box!r}, "
        f"which holds {seen[0] if seen else None!r}"))[0]


def _set_box(app, keyboard, box, text):
    """Empties a box with the keyboard and types digits into it, caret at the end."""
    if "focused" not in desktop.states(app.box(box)):
        app.focus_box(box)
    for chord in ("End", "Shift+Home", "Delete", *text):
        keyboard.press(chord)
    app.expect(lambda: app.box_text(box), text, f"the box {box!r} before the keys")


def scenario_keyboard(desk, program, layout):
    """Every row of the table for one layout, typed with physical keys; the failing rows are
    reported together."""
    layouts, options, group = LAYOUTS[layout]
    rows = [row for row in ROWS if layout in row.layouts]
    keyboard = Keyboard(desk)
    try:
        keyboard.set_layout(layouts, options)
        clipboard = Clipboard(desk, CLIPBOARD_MARKER)
        app = desk.start(program)
        failures = []
        if group:
            _switch_group(app, keyboard, group, failures)
        for number, row in enumerate(rows, 1):
            try:
                _run_row(app, keyboard, clipboard, row, failures)
            except Failure as failure:
                # A row left unfinished (no marker taken, a box that stays) leaves the
                # program in no known state for the next.
                failures.append(f"{row.what}: {failure}; the {len(rows) - number} rows after "
                                "it were not run")
                break
    finally:
        keyboard.close()
    if failures:
        raise Failure(f"{len(failures)} of {len(rows)} rows failed under {layout}:\n  "
                      + "\n  ".join(failures))


def _switch_group(app, keyboard, group, failures):
    # The user's own switch, Alt+Shift, typed into a box: it changes the layout, nothing else.
    _set_box(app, keyboard, MIN_BOX, "12")
    keyboard.press("Alt+Shift")
    keyboard.wait_group(group)
    text = text_before_marker(app, keyboard, MIN_BOX)
    if text != "12":
        failures.append(f"Alt+Shift, switching the layout: Text1 holds {text!r}, expected '12'")


def _run_row(app, keyboard, clipboard, row, failures):
    box = BOXES[row.box]
    keyboard.set_num_lock(row.num_lock)
    _set_box(app, keyboard, box, row.before)
    for chord in row.keys:
        keyboard.press(chord)
    if row.author_box:
        app.window(AUTHOR_TITLE)
        app.click(app.button(AUTHOR_OK, window_title=AUTHOR_TITLE))
        app.wait_no_window(AUTHOR_TITLE)
        app.wait_focus_in_box(box, "after the author box")
    text = text_before_marker(app, keyboard, box)
    if text is not None and text != row.after:
        failures.append(f"{row.what}: {row.box} held {row.before!r}, got {' '.join(row.keys)}, "
                        f"holds {text!r}, expected {row.after!r}")
    if app.windows(WARNING_TITLE):
        failures.append(f"{row.what}: a warning box opened, so a key calculated")
        app.click(app.button(WARNING_OK, window_title=WARNING_TITLE))
        app.wait_no_window(WARNING_TITLE)
    if app.windows(AUTHOR_TITLE):
        failures.append(f"{row.what}: the author box opened")
        app.click(app.button(AUTHOR_OK, window_title=AUTHOR_TITLE))
        app.wait_no_window(AUTHOR_TITLE)
    held = app.desktop.selection()
    if held != clipboard.text:
        failures.append(f"{row.what}: the clipboard holds {held!r} afterwards")
        clipboard.restore()

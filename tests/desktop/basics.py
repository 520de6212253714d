# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The calculator's everyday use on the private X desktop: a calculation, a warning, the
editing keys, the author box, the ways out (its button, the window manager's close), the locales,
nothing written to disk, the result copied, and the roles a screen reader goes by.
"""

import os
import subprocess
import tempfile

import desktop
from desktop import (AUTHOR_OK, AUTHOR_TITLE, CALCULATE, CURRENT_BOX, EXIT, MAIN_TITLE,
                     MAX_BOX, MIN_BOX, WARNING_OK, WARNING_TITLE, Failure)


def calculate(app, minimum, maximum, current):
    app.type_into(MIN_BOX, minimum)
    app.type_into(MAX_BOX, maximum)
    app.type_into(CURRENT_BOX, current)
    for box, typed in ((MIN_BOX, minimum), (MAX_BOX, maximum), (CURRENT_BOX, current)):
        app.expect(lambda: app.box_text(box), typed, f"the box {box!r}")
    app.click(app.button(CALCULATE))


def expect_clean_exit(app):
    """Waits for the program to end, and fails unless it ended with status 0."""
    status = app.wait_exit()
    if status != 0:
        raise Failure(f"the program ended with status {status}, expected 0; "
                      f"its output:\n{app.log()}")


def scenario_calculation(desk, program):
    """The road of one calculation, end to end, with each box announced by its label."""
    app = desk.start(program)
    for box in (MIN_BOX, MAX_BOX, CURRENT_BOX):
        labels = app.labelled_by(app.box(box))
        if labels != [box]:
            raise Failure(f"the box {box!r} is labelled by {labels}, expected its label alone")
    calculate(app, "0", "100", "12")
    app.expect(app.result, "50", "the result line")


def scenario_warning(desk, program):
    """A range turned round: the warning box says so, its ОК button closes it, the result line
    keeps the last result and the main window takes typing again."""
    import pyatspi
    app = desk.start(program)
    calculate(app, "0", "100", "12")
    app.expect(app.result, "50", "the result line")
    app.focus_box(MIN_BOX)
    desk.key("Home", "shift+End")
    desk.type("200")
    app.expect(lambda: app.box_text(MIN_BOX), "200", "the minimum box, typed over")
    app.click(app.button(CALCULATE))
    box = app.window(WARNING_TITLE)
    message = "Минимальное измеряемое значение больше максимального!"
    app.find(message, role=pyatspi.ROLE_LABEL, within=box)
    # The box is application-modal: a click and typing in the main window do nothing. The
    # minimum box is the one the warning box, centred on the window, leaves uncovered.
    target = app.box(MIN_BOX)
    if desktop.overlap(target, box):
        raise Failure("the warning box covers the minimum box; nothing left to click beside it")
    app.click(target)
    desk.type("9")
    app.click(app.button(WARNING_OK, window_title=WARNING_TITLE))
    app.wait_no_window(WARNING_TITLE)
    app.expect(app.result, "50", "the result line after the warning")
    if app.box_text(MIN_BOX) != "200":
        raise Failure(f"the minimum box took typing while the warning box was open: "
                      f"{app.box_text(MIN_BOX)!r}")
    app.type_into(CURRENT_BOX, "5")
    app.expect(lambda: app.box_text(CURRENT_BOX), "125", "the current box after the warning")


def scenario_editing_keys(desk, program):
    """Delete, Backspace, the cursor keys and a comma, as the X keyboard delivers them."""
    app = desk.start(program)
    app.type_into(CURRENT_BOX, "12,34")
    app.expect(lambda: app.box_text(CURRENT_BOX), "12.34", "the typed comma")
    steps = [
        (("Home", "Delete"), "2.34"),
        (("End", "BackSpace"), "2.3"),
        (("Left", "BackSpace"), "23"),
        (("Home", "shift+End", "Delete"), ""),
    ]
    for keys, expected in steps:
        desk.key(*keys)
        app.expect(lambda: app.box_text(CURRENT_BOX), expected,
                   f"the current box after {' '.join(keys)}")


def scenario_author_box(desk, program):
    """F1 opens the author box with the focus on its button; the button hides it and the
    keyboard goes back to the box it came from; F1, with a modifier this time, brings the box
    back."""
    import pyatspi
    app = desk.start(program)
    for attempt, key, digit, typed in (("first", "F1", "1", "1"),
                                       ("second", "shift+F1", "2", "12")):
        app.focus_box(MAX_BOX)
        desk.key(key)
        box = app.window(AUTHOR_TITLE)
        ok = app.button(AUTHOR_OK, window_title=AUTHOR_TITLE)
        desktop.wait_for(lambda: "focused" in desktop.states(
            app.button(AUTHOR_OK, window_title=AUTHOR_TITLE)),
            f"the focus on {AUTHOR_OK!r} when the author box shows the {attempt} time")
        app.find("Успешной работы!", role=pyatspi.ROLE_LABEL, within=box)
        app.click(ok)
        app.wait_no_window(AUTHOR_TITLE)
        app.wait_focus_in_box(MAX_BOX, "after the author box")
        desk.type(digit)
        app.expect(lambda: app.box_text(MAX_BOX), typed,
                   f"the box {MAX_BOX!r}, typed at after the author box")


def scenario_exit(desk, program):
    """"Exit" ends the program at once, even with the author box open."""
    app = desk.start(program)
    desk.key("F1")
    app.window(AUTHOR_TITLE)
    app.click(app.button(EXIT))
    expect_clean_exit(app)


def scenario_close_box(desk, program):
    """The window manager's close of the main window ends the program, with the author box
    hidden but alive."""
    app = desk.start(program)
    desk.key("F1")
    app.window(AUTHOR_TITLE)
    app.click(app.button(AUTHOR_OK, window_title=AUTHOR_TITLE))
    app.wait_no_window(AUTHOR_TITLE)
    app.focus_box(MIN_BOX)
    app.wait_active(MAIN_TITLE)
    desk.key("alt+F4")  # openbox's own binding: it asks the window to close, as its close box does
    expect_clean_exit(app)


LOCALE_SEPARATORS = {"C.UTF-8": ".", "ru_RU.UTF-8": ",", "de_DE.UTF-8": ","}


def require_locale(name):
    """Fails unless the C library locale is generated here, so that the program really runs
    under it rather than falling back to C."""
    out = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=10).stdout
    if name.lower().replace("-", "") not in {n.lower().replace("-", "") for n in out.split()}:
        raise Failure(f"the C library locale {name} is not generated on this machine; "
                      "scripts/install-deps test generates it")


def scenario_locale(desk, program, name):
    """Under a real C library locale the inputs are still read with "." and the result is
    written with the locale's separator."""
    separator = LOCALE_SEPARATORS[name]
    require_locale(name)
    app = desk.start(program, env={"LANG": name, "LC_ALL": name})
    calculate(app, "0", "100", "12.5")
    app.expect(app.result, f"53{separator}125", f"the result line under {name}")


def _entries(folder):
    found = []
    for parent, dirs, files in os.walk(folder):
        found += [os.path.join(parent, entry) for entry in dirs + files]
    return sorted(found)


def scenario_nothing_written(desk, program):
    """A whole session of use leaves a fresh home and its XDG folders empty."""
    with tempfile.TemporaryDirectory(prefix="trimvel-home-") as root:
        folders = {key: os.path.join(root, key.lower()) for key in
                   ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME")}
        folders["working folder"] = os.path.join(root, "cwd")
        for folder in folders.values():
            os.mkdir(folder)
        env = {key: folder for key, folder in folders.items() if key != "working folder"}
        # Fontconfig keeps its cache of font lists under XDG_CACHE_HOME; that cache belongs to
        # the font library, not to the program, so it goes to a folder this test does not check.
        env["XDG_CACHE_HOME"] = os.path.join(desk.dir, "font-cache")
        app = desk.start(program, env=env, cwd=folders["working folder"])
        calculate(app, "0", "100", "12")
        app.expect(app.result, "50", "the result line")
        desk.key("F1")
        app.window(AUTHOR_TITLE)
        app.click(app.button(AUTHOR_OK, window_title=AUTHOR_TITLE))
        app.wait_no_window(AUTHOR_TITLE)
        app.click(app.button(EXIT))
        expect_clean_exit(app)
        written = {key: _entries(folder) for key, folder in folders.items()}
        written = {key: entries for key, entries in written.items() if entries}
        if written:
            raise Failure("the program wrote files: " + "; ".join(
                f"{key}: {', '.join(entries)}" for key, entries in written.items()))


def scenario_copy_result(desk, program):
    """The mouse selects the result into the X primary selection, the result line's context
    menu copies it to the clipboard or selects it all into the primary selection, and the focus
    stays where it was."""
    app = desk.start(program)
    calculate(app, "0", "100", "12")
    app.expect(app.result, "50", "the result line")
    calculate_button = app.button(CALCULATE)
    desktop.wait_for(lambda: "focused" in desktop.states(calculate_button),
                     f"the focus on {CALCULATE!r} after its click")

    line = app.result_line()
    box = desktop.extents(line)
    middle = box.y + box.height // 2
    desk.drag((box.x + 1, middle), (box.x + box.width - 1, middle))
    app.expect(lambda: desk.selection("primary"), "50",
               "the X primary selection after selecting")
    if desk.selection("clipboard") == "50":
        raise Failure("the clipboard held the result before anything was copied")

    # Qt keeps popup menus out of the accessibility tree: the menu is seen as a new X window
    # of the program, and an entry is clicked where it stands: "Копировать" in its upper half,
    # "Выделить всё" in its lower. (Typing an entry's mnemonic would make xdotool remap a key
    # for the moment, which a busy program may read after the map is back; the entries' Russian
    # words and their states are the widget test's to check.)
    def choose_from_menu(entry, height_fraction):
        windows = app.visible_x_windows()
        line_box = desktop.extents(app.result_line())
        desk.click_at(line_box.x + line_box.width // 2, line_box.y + line_box.height // 2,
                      button=3)
        menu = desktop.wait_for(lambda: app.visible_x_windows() - windows,
                                "the context menu of the result line to open").pop()
        place = dict(line.split("=", 1) for line in desk.run(
            ["xdotool", "getwindowgeometry", "--shell", menu]).split())
        desk.click_at(int(place["X"]) + int(place["WIDTH"]) // 2,
                      int(place["Y"]) + int(int(place["HEIGHT"]) * height_fraction))
        desktop.wait_for(lambda: not app.visible_x_windows() - windows,
                         f"the context menu to close after {entry}")

    choose_from_menu("Копировать", 1 / 4)
    app.expect(lambda: desk.selection("clipboard"), "50", "the clipboard after Копировать")

    line_states = desktop.states(app.result_line())
    if line_states & {"focusable", "focused"}:
        raise Failure(f"the result line took part in the focus: {sorted(line_states)}")
    desktop.wait_for(lambda: "focused" in desktop.states(app.button(CALCULATE)),
                     f"the focus back on {CALCULATE!r} after the copy")

    # "Выделить всё" selects a new result as a drag across it would, for a middle-click paste,
    # and copies nothing.
    app.focus_box(CURRENT_BOX)
    desk.key("Home", "shift+End")
    desk.type("16")
    app.expect(lambda: app.box_text(CURRENT_BOX), "16", "the current box, typed over")
    app.click(app.button(CALCULATE))
    app.expect(app.result, "75", "the result line")
    choose_from_menu("Выделить всё", 3 / 4)
    app.expect(lambda: desk.selection("primary"), "75",
               "the X primary selection after Выделить всё")
    if desk.selection("clipboard") != "50":
        raise Failure(f"Выделить всё changed the clipboard to {desk.selection('clipboard')!r}")


def scenario_accessible_roles(desk, program):
    """The roles a screen reader goes by, as the program itself gives them: the main window a
    frame, the result line a notification and the author box an alert."""
    import pyatspi
    app = desk.start(program)
    roles = {"the main window": app.window(MAIN_TITLE).getRole(),
             "the result line": app.result_line().getRole()}
    desk.key("F1")
    roles["the author box"] = app.window(AUTHOR_TITLE).getRole()
    expected = {"the main window": pyatspi.ROLE_FRAME,
                "the result line": pyatspi.ROLE_NOTIFICATION,
                "the author box": pyatspi.ROLE_ALERT}
    if roles != expected:
        def named(table):
            return {what: desktop.role_name(role) for what, role in table.items()}
        raise Failure(f"the roles on the accessibility bus are {named(roles)}, "
                      f"expected {named(expected)}")



#!/usr/bin/python3
"""Desktop scenarios: the built calculator on a real X server and window manager, typed at
with real key events and read back over the accessibility bus.

Usage: scenarios.py PROGRAM SCENARIO [ARGUMENT]
       scenarios.py --list    (each scenario with its argument, one a line, for CTest)

window-frames reads the sizes built into the window icon from TRIMVEL_WINDOW_ICON_SIZES
("16 32 48"), which CTest sets from the build.
"""

import contextlib
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import inputmethod  # noqa: E402
import keylayouts  # noqa: E402
import openboxstart  # noqa: E402
import screenreader  # noqa: E402
import wayland  # noqa: E402
from keyboard import Keyboard  # noqa: E402
from desktop import (AUTHOR_OK, AUTHOR_TITLE, CALCULATE, CURRENT_BOX, EXIT, MAIN_TITLE,  # noqa: E402
                     MAX_BOX, MIN_BOX, RESULT, STEP_TIMEOUT, WARNING_OK, WARNING_TITLE, Failure)

# The whole scenario, setup included; each step has its own shorter timeout as well.
SCENARIO_TIMEOUT = 120
# The screen reader scenario waits for a pause in speech after each of its steps.
SCENARIO_TIMEOUTS = {"screen-reader": 240}


def calculate(app, minimum, maximum, current):
    app.type_into(MIN_BOX, minimum)
    app.type_into(MAX_BOX, maximum)
    app.type_into(CURRENT_BOX, current)
    for box, typed in ((MIN_BOX, minimum), (MAX_BOX, maximum), (CURRENT_BOX, current)):
        app.expect(lambda: app.box_text(box), typed, f"the box {box!r}")
    app.click(app.button(CALCULATE))


def expect_clean_exit(app):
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


def _require_locale(name):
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
    _require_locale(name)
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
        app.wait_exit()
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


def scenario_window_frames(desk, program):
    """Both windows stay ordinary windows to the window manager: of the normal type, framed,
    with minimize, maximize and close offered, whatever their roles on the accessibility bus,
    and with the program's icon."""
    app = desk.start(program)
    desk.key("F1")
    app.window(AUTHOR_TITLE)
    wanted_actions = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                      "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE"}
    for title in (MAIN_TITLE, AUTHOR_TITLE):
        window = app.x_window(title)

        def read(name):
            out = desk.run(["xprop", "-id", window, name])
            _, _, value = out.partition(" = ")
            return [item.strip() for item in value.split(",") if item.strip()]

        def framed():
            extents = read("_NET_FRAME_EXTENTS")
            return len(extents) == 4 and int(extents[2]) > 0 and extents

        types = read("_NET_WM_WINDOW_TYPE")
        if types != ["_NET_WM_WINDOW_TYPE_NORMAL"]:
            raise Failure(f"the window {title!r} has the type {types}, expected normal alone")
        desktop.wait_for(framed, f"openbox to frame the window {title!r} with a title bar")
        missing = wanted_actions - set(read("_NET_WM_ALLOWED_ACTIONS"))
        if missing:
            raise Failure(f"openbox does not offer {sorted(missing)} for the window {title!r}")
        _expect_program_icon(desk, window, title)


def _window_icons(desk, window):
    """The icons a window manager draws for a window, as it reads them off _NET_WM_ICON: a list
    of ((width, height), ARGB pixels row by row)."""
    from Xlib import Xatom, display
    server = display.Display(desk.display)
    try:
        prop = server.create_resource_object("window", int(window, 0)).get_full_property(
            server.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    finally:
        server.close()
    data, icons = list(prop.value) if prop else [], []
    while len(data) >= 2:
        (width, height), data = data[:2], data[2:]
        icons.append(((width, height), data[:width * height]))
        data = data[width * height:]
    return icons


# The program's icon as drawn for each size, the pictures its window icon is built from.
ICON_PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                             "packaging", "icons", "png")


def _premultiplied(argb):
    alpha = argb >> 24
    return (alpha, *(((argb >> shift) & 0xFF) * alpha // 255 for shift in (16, 8, 0)))


def _built_in_icon_sizes():
    """The sizes the build puts into the program's window icon, as CTest passes them on."""
    sizes = os.environ.get("TRIMVEL_WINDOW_ICON_SIZES", "").split()
    if not sizes:
        raise Failure("TRIMVEL_WINDOW_ICON_SIZES names no sizes: run the scenario through ctest, "
                      "which sets it from the build")
    return sorted(int(size) for size in sizes)


def _expect_program_icon(desk, window, title):
    """The window carries the program's icon: every size built into it, and each size in
    _NET_WM_ICON the program's picture of that size. Qt carries the picture premultiplied by
    alpha on the way, which may move a colour of a half-transparent pixel by one step, so colours
    are compared premultiplied."""
    icons = _window_icons(desk, window)
    if not icons:
        raise Failure(f"the window {title!r} has no icon (_NET_WM_ICON) for the window manager")
    carried = sorted(width for (width, height), _ in icons if width == height)
    missing = sorted(set(_built_in_icon_sizes()) - set(carried))
    if missing:
        raise Failure(f"the window {title!r} carries its icon in {carried} px only, "
                      f"without the built-in {missing} px")
    for (width, height), pixels in icons:
        picture = os.path.join(ICON_PICTURES, f"trimvel-{width}.png")
        if width != height or not os.path.exists(picture):
            raise Failure(f"the window {title!r} has a {width}x{height} icon, "
                          "a size the program has no picture for")
        raw = subprocess.run(["convert", picture, "-depth", "8", "rgba:-"], check=True,
                             capture_output=True, timeout=STEP_TIMEOUT).stdout
        drawn = [(a << 24) | (r << 16) | (g << 8) | b
                 for r, g, b, a in zip(raw[0::4], raw[1::4], raw[2::4], raw[3::4])]
        differing = sum(1 for shown, own in zip(pixels, drawn)
                        if any(abs(x - y) > 1 for x, y in
                               zip(_premultiplied(shown), _premultiplied(own))))
        if len(pixels) != len(drawn) or differing:
            raise Failure(f"the {width}x{height} icon of the window {title!r} is not the "
                          f"program's: {differing} of {len(drawn)} pixels differ")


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


def scenario_screen_reader(desk, program):
    """Orca, started before the program as a blind user's desktop starts it, switches Qt's
    accessibility on; what it says and shows on the braille display at each step is read from
    its debug log, in its own version's words. The start, a Tab round, a result by Space and by
    a click, each result on the braille line and again on Orca's "present last notification",
    a warning said once, the author box with its texts, and each window's title by Orca's own
    command (Insert+KP_Enter); then, with Orca and the program in ru_RU.UTF-8, the start, a
    result, the result again by flat review, and the author box.
    """
    _require_locale("ru_RU.UTF-8")
    message = "Пустое поле ввода!"
    apps = []
    readers = []

    def orca():
        return readers[-1]

    def start(locale):
        apps.append(desk.start(program, env={"LANG": locale, "LC_ALL": locale},
                               force_accessibility=False))

    def press(*keys):
        return lambda: desk.key(*keys)

    def then(*actions):
        return lambda: [action() for action in actions]

    def fill(minimum, maximum, current):
        """Types into the three boxes from the first, with Tab between them, a step each that
        waits for the box and its text on the braille line: Orca 48 passes over a typed text
        whose box has lost the focus before Orca gets to the change."""
        # Each box is empty when Tab reaches it: Orca 43 can drop the focus announcement of a
        # box whose select-all on Tab reaches it first.
        for box, text, keys in ((MIN_BOX, minimum, ()), (MAX_BOX, maximum, ("Tab",)),
                                (CURRENT_BOX, current, ("Tab",))):
            orca().step(f"typing {text} into {box}",
                        lambda keys=keys, text=text: [desk.key(*keys) if keys else None,
                                                      desk.type(text)],
                        braille=[box_braille(box, text)])

    def focus_stays_on_calculate(utterances):
        if "focused" not in desktop.states(apps[-1].button(CALCULATE)):
            return f"the focus left {CALCULATE!r}"
        return None

    def said_once(phrase):
        def check(utterances):
            count = screenreader.count_said(utterances, phrase)
            return None if count == 1 else f"{phrase!r} was said {count} times"
        return check

    def not_said(phrase):
        def check(utterances):
            count = screenreader.count_said(utterances, phrase)
            return f"{phrase!r} was said as well" if count else None
        return check

    # Orca's braille line for the focus: a box as its label, its text and the "$l" of an
    # editable line; a button as its version words it, within its window or alone.
    def box_braille(box, text=""):
        return f"{box} {text} $l"

    def button_braille(button, window=None):
        words = orca().wording
        return words.button_braille(button, window or f"{MAIN_TITLE} {words.frame}")

    def button(name):
        return orca().wording.button(name)

    def box_spoken(box):
        return f"{box} {orca().wording.text}"

    def result_steps(what, action, result, checks=()):
        """A calculation that shows `result`: spoken once as a notification with what the
        number is, shown as the braille line "50 Измеряемый параметр", and kept so in Orca's
        notification history."""
        line = f"{result} {RESULT}"
        orca().step(what, action, [orca().wording.notification, result, RESULT],
                    [said_once(result), said_once(RESULT), *checks],
                    braille=[screenreader.Whole(line)])
        # Orca 48 adds how long ago it came ("… 1 second ago").
        orca().step(f"present last notification: {result}",
                    press(screenreader.LAST_NOTIFICATION_KEYS), [line],
                    [said_once(result), said_once(RESULT)], braille=[line])

    def author_box_steps():
        alert = orca().wording.alert
        orca().step("F1", press("F1"), [AUTHOR_TITLE, "Успешной работы!",
                                        "Разработчики Тримвеля", button(AUTHOR_OK)],
                    braille=[button_braille(AUTHOR_OK, f"{AUTHOR_TITLE} {alert}")])

    with screenreader.Orca(desk) as reader:
        readers.append(reader)
        orca().step("start", lambda: start("C.UTF-8"), [MAIN_TITLE, box_spoken(MIN_BOX)],
                    braille=[box_braille(MIN_BOX)])
        for key, spoken, shown in (
                ("Tab", box_spoken(MAX_BOX), box_braille(MAX_BOX)),
                ("Tab", box_spoken(CURRENT_BOX), box_braille(CURRENT_BOX)),
                ("Tab", button(CALCULATE), button_braille(CALCULATE)),
                ("Tab", button(EXIT), button_braille(EXIT)),
                ("Tab", box_spoken(MIN_BOX), box_braille(MIN_BOX)),
                ("shift+Tab", button(EXIT), button_braille(EXIT)),
                ("shift+Tab", button(CALCULATE), button_braille(CALCULATE))):
            orca().step(f"{key} round: {spoken}", press(key), [spoken], braille=[shown])

        app = apps[-1]
        calculate_button = app.button(CALCULATE)
        orca().step("a click in the minimum", lambda: app.focus_box(MIN_BOX))
        fill("0", "100", "12")
        orca().step("Tab to Рассчитать", press("Tab"), [button(CALCULATE)],
                    braille=[button_braille(CALCULATE)])
        result_steps("Space on Рассчитать: 0, 100, 12", press("space"), "50",
                     [focus_stays_on_calculate])
        orca().step("typing 12.5 over the current",
                    then(lambda: app.focus_box(CURRENT_BOX),
                         press("End", "BackSpace", "BackSpace"), lambda: desk.type("12.5")),
                    braille=[box_braille(CURRENT_BOX, "12.5")])
        result_steps("a click on Рассчитать: 0, 100, 12.5", lambda: app.click(calculate_button),
                     "53.125")
        orca().step("emptying the minimum, back to Рассчитать",
                    then(lambda: app.focus_box(MIN_BOX), press("End", "BackSpace"),
                         press("shift+Tab", "shift+Tab")), [button(CALCULATE)],
                    braille=[button_braille(CALCULATE)])
        # By Space, as a blind user opens it: should a click's press reach Orca 43 only once
        # the warning box is up, Orca takes the box for presented and says only its button.
        orca().step("Space on Рассчитать: the empty-field warning", press("space"),
                    [f"{orca().wording.alert} !", message, button(WARNING_OK)],
                    [said_once(message), not_said(orca().wording.notification)],
                    braille=[button_braille(WARNING_OK,
                                            f"{WARNING_TITLE} {orca().wording.alert}")])
        orca().step("Space on ОК", press("space"), [button(CALCULATE)],
                    [not_said(message)], braille=[button_braille(CALCULATE)])
        orca().step("window title of the main window", press("Insert+KP_Enter"), [MAIN_TITLE],
                    [not_said(AUTHOR_TITLE)])
        author_box_steps()
        orca().step("window title of the author box", press("Insert+KP_Enter"),
                    [AUTHOR_TITLE], [not_said(MAIN_TITLE)])
        orca().step("Space on O`K", press("space"), [button(CALCULATE)],
                    braille=[button_braille(CALCULATE)])
        app.click(app.button(EXIT))
        expect_clean_exit(app)

    # A Russian-speaking user's Orca, started afresh: Orca 48 takes a program started again in
    # the same session for dead now and then (it remembers the first program's dead objects by
    # their memory addresses for up to a minute), and announces the window alone.
    with screenreader.Orca(desk, locale="ru_RU.UTF-8") as reader:
        readers.append(reader)
        orca().step("start in ru_RU.UTF-8", lambda: start("ru_RU.UTF-8"),
                    [MAIN_TITLE, box_spoken(MIN_BOX)], braille=[box_braille(MIN_BOX)])
        app = apps[-1]
        fill("0", "100", "12.5")
        result_steps("a click on Рассчитать in ru_RU.UTF-8: 0, 100, 12.5",
                     lambda: app.click(app.button(CALCULATE)), "53,125")
        # Flat review, where a user finds the result again on its own line: from the focus on
        # Рассчитать, the next line (the physical KP_9, NumLock off, in Orca's desktop layout).
        keyboard = Keyboard(desk)
        try:
            keyboard.set_num_lock(False)
            orca().step("flat review, the line below Рассчитать", lambda: keyboard.press("KP_9"),
                        [f"{RESULT} 53,125"], braille=[box_braille(RESULT, "53,125")])
        finally:
            keyboard.close()
        author_box_steps()
    screenreader.verdict(*readers)


# Every scenario CTest runs (tests/desktop/CMakeLists.txt reads them with --list): a scenario,
# or a scenario and the arguments it runs with, one test each.
SCENARIOS = {
    "calculation": scenario_calculation,
    "warning": scenario_warning,
    "editing-keys": scenario_editing_keys,
    "author-box": scenario_author_box,
    "exit": scenario_exit,
    "close-box": scenario_close_box,
    "locale": (scenario_locale, tuple(LOCALE_SEPARATORS)),
    "nothing-written": scenario_nothing_written,
    "copy-result": scenario_copy_result,
    "window-frames": scenario_window_frames,
    "accessible-roles": scenario_accessible_roles,
    "screen-reader": scenario_screen_reader,
    "keyboard": (keylayouts.scenario_keyboard, tuple(keylayouts.LAYOUTS)),
    "input-method": inputmethod.scenario_input_method,
    "gnome-wayland": wayland.scenario_gnome_wayland,
    "openbox-start": openboxstart.scenario_openbox_start,
}

# The desktop each scenario runs on, when it is not the X one.
DESKTOPS = {
    "gnome-wayland": wayland.WaylandDesktop,
    "openbox-start": openboxstart.SlowOpenboxDesktop,
}


def _entry(name):
    """A scenario's function and the arguments it runs with, None for one that takes none."""
    entry = SCENARIOS[name]
    return entry if isinstance(entry, tuple) else (entry, (None,))


def _runs():
    """Each run of each scenario as its words: ("calculation",), ("locale", "C.UTF-8")."""
    for name in SCENARIOS:
        for argument in _entry(name)[1]:
            yield (name,) if argument is None else (name, argument)


def _on_alarm(signum, frame):
    raise Failure("the scenario ran out of time")


def main(argv):
    runs = list(_runs())
    if argv[1:] == ["--list"]:
        print("\n".join(" ".join(run) for run in runs))
        return 0
    if tuple(argv[2:]) not in runs:
        print(__doc__ + "Scenarios:\n  " + "\n  ".join(" ".join(run) for run in runs),
              file=sys.stderr)
        return 2
    program, name, args = os.path.abspath(argv[1]), argv[2], argv[3:]
    if not os.access(program, os.X_OK):
        print(f"FAIL: {program} is not an executable program; build it first", file=sys.stderr)
        return 1
    desktop.ensure_dbus_session()
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"FAIL: {name}: terminated"))
    signal.alarm(SCENARIO_TIMEOUTS.get(name, SCENARIO_TIMEOUT))
    label = "-".join([name, *args])
    shot = os.path.abspath(f"desktop-{label}-failure.png")
    with contextlib.suppress(FileNotFoundError):
        os.remove(shot)  # a picture of an earlier failure would mislead
    try:
        with DESKTOPS.get(name, desktop.Desktop)() as desk:
            try:
                _entry(name)[0](desk, program, *args)
            except Failure:
                try:
                    desk.screenshot(shot)
                    print(f"screen at the failure: {shot}", file=sys.stderr)
                except Failure:
                    pass
                for number, app in enumerate(desk.programs):
                    print(f"--- program run {number} output:\n{app.log()}", file=sys.stderr)
                raise
    except Failure as failure:
        print(f"FAIL: {label}: {failure}", file=sys.stderr)
        return 1
    finally:
        signal.alarm(0)
    print(f"PASS: {label}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Desktop scenarios: the built calculator on a real X server and window manager, typed at
with real key events and read back over the accessibility bus.

Usage: scenarios.py PROGRAM SCENARIO [ARGUMENT]
       scenarios.py --list    (each scenario with its argument, one a line, for CTest)
"""

import contextlib
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import basics  # noqa: E402
import desktop  # noqa: E402
import inputmethod  # noqa: E402
import keylayouts  # noqa: E402
import screenreader  # noqa: E402
import wayland  # noqa: E402
import windowmanager  # noqa: E402
from basics import expect_clean_exit, require_locale  # noqa: E402
from keyboard import Keyboard  # noqa: E402
from desktop import (AUTHOR_OK, AUTHOR_TITLE, CALCULATE, CURRENT_BOX, EXIT, MAIN_TITLE,  # noqa: E402
                     MAX_BOX, MIN_BOX, RESULT, WARNING_OK, WARNING_TITLE, Failure)

# The whole scenario, setup included; each step has its own shorter timeout as well.
SCENARIO_TIMEOUT = 120
# The screen reader scenario waits for a pause in speech after each of its steps.
SCENARIO_TIMEOUTS = {"screen-reader": 240}


def scenario_screen_reader(desk, program):
    """Orca, started before the program as a blind user's desktop starts it, switches Qt's
    accessibility on; what it says and shows on the braille display at each step is read from
    its debug log, in its own version's words. The start, a Tab round, a result by Space and by
    a click, each result on the braille line and again on Orca's "present last notification",
    a warning said once, the author box with its texts, and each window's title by Orca's own
    command (Insert+KP_Enter); then, with Orca and the program in ru_RU.UTF-8, the start, a
    result, the result again by flat review, and the author box.
    """
    require_locale("ru_RU.UTF-8")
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
    "calculation": basics.scenario_calculation,
    "warning": basics.scenario_warning,
    "editing-keys": basics.scenario_editing_keys,
    "author-box": basics.scenario_author_box,
    "exit": basics.scenario_exit,
    "close-box": basics.scenario_close_box,
    "locale": (basics.scenario_locale, tuple(basics.LOCALE_SEPARATORS)),
    "nothing-written": basics.scenario_nothing_written,
    "copy-result": basics.scenario_copy_result,
    "window-frames": windowmanager.scenario_window_frames,
    "accessible-roles": basics.scenario_accessible_roles,
    "screen-reader": scenario_screen_reader,
    "keyboard": (keylayouts.scenario_keyboard, tuple(keylayouts.LAYOUTS)),
    "input-method": inputmethod.scenario_input_method,
    "gnome-wayland": wayland.scenario_gnome_wayland,
}

# The desktop each scenario runs on, when it is not the X one.
DESKTOPS = {
    "gnome-wayland": wayland.WaylandDesktop,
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

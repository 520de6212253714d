#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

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
import openboxstart  # noqa: E402
import screenreader  # noqa: E402
import wayland  # noqa: E402
import windowmanager  # noqa: E402
from desktop import Failure  # noqa: E402

# The whole scenario, setup included; each step has its own shorter timeout as well.
SCENARIO_TIMEOUT = 120
# The screen reader scenario waits for a pause in speech after each of its steps.
SCENARIO_TIMEOUTS = {"screen-reader": 240}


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
    "screen-reader": screenreader.scenario_screen_reader,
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

# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""An input method on the private desktop: the ibus daemon, which the program reaches through
Qt's ibus module (QT_IM_MODULE=ibus), as on a desktop whose input method is ibus.

The daemon finds its clients, and they find it, through the address file it writes under the
helpers' XDG_CONFIG_HOME for this display; the program started with PROGRAM_ENV reads the same
file. It can be stopped (SIGSTOP) and continued like a hung daemon, or killed like a dead one.
"""

import os
import signal
import subprocess

import desktop
import keylayouts
from desktop import CURRENT_BOX, Failure
from keyboard import Keyboard

# What makes Qt hand keys to ibus, as a desktop session with ibus sets it.
PROGRAM_ENV = {"QT_IM_MODULE": "ibus"}
# Qt's ibus module, a plugin it maps into the program only when QT_IM_MODULE asks for it.
QT_PLUGIN = "libibusplatforminputcontextplugin.so"


class IBus:
    """ibus-daemon on a desktop; use it as a context manager around the program's run."""

    def __init__(self, desk):
        self.desk = desk
        self.proc = None

    def __enter__(self):
        # The daemon alone, with no panel, emoji picker or settings service: it is what the
        # program sends its keys to. Its settings stay in memory, out of any dconf database,
        # and it starts no GIO file system daemon on the private D-Bus session.
        env = self.env()
        self.proc = self.desk.spawn(
            ["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable",
             "--verbose"], env=env, log_name="ibus-daemon.log")
        desktop.wait_for(lambda: self._alive() and self.answers(),
                         lambda: f"ibus-daemon to answer its clients; {self.describe()}")
        return self

    def __exit__(self, *exc):
        if self.proc is not None:
            if self.proc.poll() is None:
                os.kill(self.proc.pid, signal.SIGCONT)  # a stopped daemon cannot end
            self.desk.stop(self.proc)

    def env(self):
        """The environment of the daemon and of the ibus command."""
        return dict(self.desk.env, GSETTINGS_BACKEND="memory", GIO_USE_VFS="local")

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"ibus-daemon ended (status {self.proc.returncode}); {self.describe()}")
        return True

    def describe(self):
        return "its log:\n" + self.desk.log_tail("ibus-daemon.log")

    def answers(self, timeout=2.0):
        """Whether the daemon answers a client (the ibus command) within `timeout` seconds."""
        try:
            done = subprocess.run(["ibus", "list-engine"], env=self.env(),
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return False
        return done.returncode == 0

    def state(self):
        """The daemon's process state as the kernel gives it: "S" sleeping, "T" stopped..."""
        with open(f"/proc/{self.proc.pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0]

    def stop(self):
        """Stops the daemon as a hung one: it holds every request it gets until continued."""
        os.kill(self.proc.pid, signal.SIGSTOP)
        desktop.wait_for(lambda: self.state() == "T", "ibus-daemon to stop", timeout=5)

    def resume(self):
        os.kill(self.proc.pid, signal.SIGCONT)
        desktop.wait_for(self.answers, lambda: f"ibus-daemon to answer again once continued; "
                                               f"{self.describe()}")

    def kill(self):
        """Kills the daemon outright, as a crash does."""
        os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait(desktop.STEP_TIMEOUT)

    @staticmethod
    def uses_qt_module(app):
        """Whether the running program has Qt's ibus module mapped: Qt chose ibus for it."""
        with open(f"/proc/{app.proc.pid}/maps") as f:
            return QT_PLUGIN in f.read()


def _type(app, keyboard, keys, after, what):
    """Presses physical keys into the current box and checks that it comes to hold `after`
    within a step's time, and that nothing more arrives: the keyboard rows' marker, typed next,
    must follow `after` directly, and Backspace then takes it away again."""
    for key in keys:
        keyboard.press(key)
    app.expect(lambda: app.box_text(CURRENT_BOX), after, f"the current box after {what}")
    text = keylayouts.text_before_marker(app, keyboard, CURRENT_BOX)
    if text != after:
        raise Failure(f"the current box took more after {what}: {text!r}, expected {after!r}")
    keyboard.press("BackSpace")
    app.expect(lambda: app.box_text(CURRENT_BOX), after,
               f"the current box once the marker after {what} is deleted")


def scenario_input_method(desk, program):
    """With ibus as the input method, the boxes take keys on their own path: digits, point and
    comma land and letters are dropped while the daemon runs; every digit still lands, once,
    while it hangs (stopped), after it continues and once it is dead."""
    keyboard = Keyboard(desk)
    try:
        keyboard.set_layout("us")
        with IBus(desk) as ibus:
            app = desk.start(program, env=PROGRAM_ENV)
            if not IBus.uses_qt_module(app):
                raise Failure(f"the program runs without Qt's ibus module ({QT_PLUGIN}) "
                              f"although {PROGRAM_ENV} asks for it")
            app.focus_box(CURRENT_BOX)
            _type(app, keyboard, ["1", "A", "period", "2", "Shift+Q", "comma", "5"], "1.2.5",
                  "1 A . 2 Q , 5 with ibus-daemon running")
            ibus.stop()
            if ibus.answers(timeout=1.0):
                raise Failure("ibus-daemon still answers its clients once stopped")
            text = "1.2.5"
            for digit in "3690":
                text += digit
                _type(app, keyboard, [digit], text, f"{digit} with ibus-daemon stopped")
            ibus.resume()
            _type(app, keyboard, ["7", "Z"], text + "7", "7 Z with ibus-daemon continued")
            ibus.kill()
            _type(app, keyboard, ["8", "comma"], text + "78.", "8 , with ibus-daemon dead")
    finally:
        keyboard.close()

# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The program started on a desktop whose openbox is slow to start.

openbox owns the screen and sets its check window before it reads its configuration and loads its
theme; a window mapped in that time is never managed. On a loaded machine with stale font caches
that time lasts a second. Here openbox is held at the same point for as long as it takes: its
configuration is a FIFO, written only once the program's main window exists (and has had time to
ask to be mapped), or after a while when no program comes.
"""

import os
import threading
import time

import desktop
from desktop import MAIN_TITLE

# How long the program's main window may take to appear before openbox is let go anyway, and how
# long after it appears openbox is still held, so that its map request comes in that time.
_HOLD_WITHOUT_PROGRAM = 3.0
_HOLD_AFTER_WINDOW = 0.5


class SlowOpenboxDesktop(desktop.Desktop):
    """A desktop whose openbox stops after it owns the screen until its configuration comes."""

    def __init__(self):
        super().__init__()
        self.openbox_config = os.path.join(self.dir, "openbox-rc.xml")
        os.mkfifo(self.openbox_config)
        self.held_until = None

    def _start_window_manager(self):
        threading.Thread(target=self._let_openbox_go, daemon=True).start()
        super()._start_window_manager()

    def _main_window_exists(self):
        return bool(self.run(["xdotool", "search", "--name", f"^{MAIN_TITLE}$"],
                             check=False).split())

    def _let_openbox_go(self):
        deadline = time.monotonic() + _HOLD_WITHOUT_PROGRAM
        while time.monotonic() < deadline and not self._main_window_exists():
            time.sleep(desktop.POLL_INTERVAL)
        time.sleep(_HOLD_AFTER_WINDOW)
        with open(desktop.OPENBOX_CONFIG, "rb") as config:
            settings = config.read()
        # Opening blocks until openbox opens its end.
        with open(self.openbox_config, "wb") as fifo:
            self.held_until = time.monotonic()
            fifo.write(settings)


def scenario_openbox_start(desk, program):
    """The main window is shown with the focus in its first box (desk.start waits for that) and
    is the active window, although openbox was still starting when the X server was up."""
    app = desk.start(program)
    if desk.held_until is None:
        raise desktop.Failure("openbox was never held: it did not read its configuration")
    app.wait_active(MAIN_TITLE)

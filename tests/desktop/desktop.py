# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""A private desktop for driving the real calculator the way a user and a screen reader do.

One Desktop is an Xvfb server with openbox as its window manager and an accessibility bus, all
inside the D-Bus session that dbus-run-session gives this process. Keys and clicks are real X
input events (xdotool, through XTEST); what the windows show is read back over AT-SPI (pyatspi).

Every wait has a timeout. Each process started here runs in a process group of its own, and
nothing is left behind:
- when a scenario ends, passing or failing: Desktop.close() stops each group (stop());
- when this process is killed outright (SIGKILL, a kill by hand): a reaper process that outlives
  it kills each group it was told of;
- when a scenario hangs: its own time limit (scenarios.py) fails it before CTest's timeout, so
  that it ends through Desktop.close() with a screenshot and the program's output; CTest, should
  it still time out, kills the whole process tree itself.
"""

import contextlib
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The name Qt gives the application on the accessibility bus: the program's file name.
APP_NAME = "trimvel"
MAIN_TITLE = "Тримвель"
AUTHOR_TITLE = "Автор:"
WARNING_TITLE = "!"
MIN_BOX = "Минимальное измеряемое значение"
MAX_BOX = "Максимальное измеряемое значение"
CURRENT_BOX = "Измеренная сила тока (мА)"
RESULT = "Измеряемый параметр"
CALCULATE = "Рассчитать"
EXIT = "Exit"
AUTHOR_OK = "O`K"
WARNING_OK = "ОК"

# Generous for a loaded CI machine, short enough that a stuck step fails the test quickly.
STEP_TIMEOUT = 15.0
# The configuration openbox runs with: Debian's own, as a user's desktop has it.
OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"
POLL_INTERVAL = 0.05


class Failure(Exception):
    """A scenario's check failed; the message says what was expected and what was seen."""


def ensure_dbus_session():
    """Re-executes this script inside its own D-Bus session unless it already runs in one of ours,
    so that the accessibility bus and the program never meet the user's desktop session."""
    if os.environ.get("TRIMVEL_DESKTOP_SESSION") == str(os.getppid()):
        return
    runner = shutil.which("dbus-run-session")
    if runner is None:
        raise SystemExit("dbus-run-session not found (Debian package dbus-bin); "
                         "run scripts/install-deps test")
    os.environ["TRIMVEL_DESKTOP_SESSION"] = str(os.getpid())
    # Nothing of a desktop this may be started from: its display and its accessibility bus.
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "XAUTHORITY"):
        os.environ.pop(key, None)
    os.execv(runner, [runner, "--", sys.executable, *sys.argv])


def _display_candidates():
    # TRIMVEL_TEST_DISPLAYS="81-89" confines the servers to a range of display numbers when the
    # machine is shared; by default Xvfb picks the first free number itself.
    display_range = os.environ.get("TRIMVEL_TEST_DISPLAYS", "").strip()
    if not display_range:
        return [None]
    first, _, last = display_range.partition("-")
    return list(range(int(first), int(last or first) + 1))


def read_display_number(pipe, timeout):
    """The display number an X server started with -displayfd writes to `pipe` once it accepts
    clients, or "" when it closes the pipe without one (its display is in use) or stays silent
    for `timeout` seconds.

    The server writes the number and its newline in two writes and ends at once should the
    second one fail, so the pipe stays open until the newline has come."""
    deadline = time.monotonic() + timeout
    answer = b""
    while not answer.endswith(b"\n"):
        ready, _, _ = select.select([pipe], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(pipe, 16) if ready else b""
        if not chunk:
            return ""
        answer += chunk
    return answer.decode().strip()


def wait_for(condition, what, timeout=STEP_TIMEOUT):
    """Polls condition() until it returns something true and returns that; fails with `what`
    (a text, or a function giving the text, called after the last try) on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        _pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for "
                          f"{what() if callable(what) else what}")
        time.sleep(POLL_INTERVAL)


def _pump():
    # libatspi learns about new applications and windows from D-Bus signals, which it only
    # handles while its GLib main context runs.
    if "gi.repository.GLib" in sys.modules:
        context = sys.modules["gi.repository.GLib"].MainContext.default()
        while context.pending():
            context.iteration(False)


class Desktop:
    """An Xvfb server, openbox and an accessibility bus; use it as a context manager."""

    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.dir = tempfile.mkdtemp(prefix="trimvel-desktop-")
        self._procs = []
        self.display = None
        self.env = None
        self.programs = []
        self._reaper = None
        self._xvfb = None
        self.openbox_config = OPENBOX_CONFIG

    # --- processes -----------------------------------------------------------------------

    def _start_reaper(self):
        """Forks a process that outlives this one only to clean up after it: should this
        process be killed outright, the reaper kills every process group started here (the
        accessibility bus's dbus-daemon, a grandchild, would be left otherwise) and removes the
        temporary folder."""
        read_end, write_end = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(write_end)
                devnull = os.open(os.devnull, os.O_RDWR)
                for fd in (0, 1, 2):
                    os.dup2(devnull, fd)  # so that nobody waits for the reaper's output
                signal.signal(signal.SIGINT, signal.SIG_IGN)
                signal.signal(signal.SIGTERM, signal.SIG_IGN)
                groups, pending = set(), b""
                while chunk := os.read(read_end, 4096):
                    *lines, pending = (pending + chunk).split(b"\n")
                    for line in lines:
                        if line == b"done":
                            groups.clear()
                        else:
                            groups.add(int(line))
                for group in groups:
                    with contextlib.suppress(OSError):
                        os.killpg(group, signal.SIGKILL)
                if groups:
                    shutil.rmtree(self.dir, ignore_errors=True)
            finally:
                os._exit(0)
        os.close(read_end)
        self._reaper = (pid, write_end)

    def _tell_reaper(self, line):
        with contextlib.suppress(OSError):
            os.write(self._reaper[1], line.encode() + b"\n")

    def spawn(self, args, env=None, cwd=None, log_name=None, pass_fds=()):
        log_path = os.path.join(self.dir, log_name or (os.path.basename(args[0]) + ".log"))
        with open(log_path, "ab") as log:
            proc = subprocess.Popen(args, env=env if env is not None else self.env, cwd=cwd,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    pass_fds=pass_fds, start_new_session=True)
        proc.log_path = log_path
        self._procs.append(proc)
        self._tell_reaper(str(proc.pid))
        return proc

    @staticmethod
    def stop(proc, grace=3.0):
        """Ends a process and its process group: SIGTERM, then SIGKILL after `grace` seconds,
        then SIGKILL once more for what the group leader left behind when it ended (the
        accessibility bus's own dbus-daemon outlives its launcher)."""
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
            if proc.poll() is not None:
                break
            with contextlib.suppress(ProcessLookupError):
                os.killpg(proc.pid, sig)
            with contextlib.suppress(subprocess.TimeoutExpired):
                proc.wait(wait)
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(proc.pid, signal.SIGKILL)

    def run(self, args, timeout=STEP_TIMEOUT, check=True):
        """Runs a short X client (xdotool, import, xprop) on this desktop and returns its output."""
        try:
            done = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not finish within {timeout:.0f} s") from None
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    # --- start and stop ------------------------------------------------------------------

    def __enter__(self):
        self._start_reaper()
        try:
            self._start_xvfb()
            self._start_window_manager()
            self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for program in self.programs:
            program.kill()
        for proc in reversed(self._procs):
            self.stop(proc)
        shutil.rmtree(self.dir, ignore_errors=True)
        if self._reaper:
            pid, pipe = self._reaper
            self._reaper = None
            self._tell_reaper_done(pipe)
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, 0)

    @staticmethod
    def _tell_reaper_done(pipe):
        with contextlib.suppress(OSError):
            os.write(pipe, b"done\n")
        os.close(pipe)

    def _helper_env(self):
        # The helpers get a home of their own, so that no user configuration (an openbox rc.xml,
        # say) changes the desktop, and nothing they write lands in the user's home.
        home = os.path.join(self.dir, "helpers-home")
        runtime = os.path.join(self.dir, "runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        env = {key: value for key, value in os.environ.items()
               if key in ("PATH", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_STATE_HOME=os.path.join(home, ".local/state"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.setdefault("PATH", "/usr/bin:/bin")
        return env

    def _start_xvfb(self):
        self.env = self._helper_env()
        width, height = self.size
        for number in _display_candidates():
            read_end, write_end = os.pipe()
            args = ["Xvfb"] + ([f":{number}"] if number is not None else []) + [
                "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                "-nolisten", "tcp", "-noreset"]
            proc = self.spawn(args, pass_fds=(write_end,), log_name="xvfb.log")
            os.close(write_end)
            try:
                answer = read_display_number(read_end, STEP_TIMEOUT)
            finally:
                os.close(read_end)
            if answer:
                self._xvfb = proc
                self.display = ":" + answer
                self.env["DISPLAY"] = self.display
                return
            self.stop(proc)
        raise Failure("Xvfb did not start on any display "
                      f"({os.environ.get('TRIMVEL_TEST_DISPLAYS') or 'its own choice'}); "
                      f"log:\n{self.log_tail('xvfb.log')}")

    def _start_window_manager(self):
        self.spawn(["openbox", "--sm-disable", "--config-file", self.openbox_config])

        def running():
            if self._xvfb.poll() is not None:
                raise Failure(f"the X server on {self.display} ended (status "
                              f"{self._xvfb.returncode}) before openbox could start; its log:\n"
                              f"{self.log_tail('xvfb.log')}")
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            return "window id" in out

        wait_for(running, lambda: f"openbox to manage {self.display}; its log:\n"
                                  f"{self.log_tail('openbox.log')}\nthe X server's log:\n"
                                  f"{self.log_tail('xvfb.log')}")
        self._wait_window_managed()

    def _wait_window_managed(self):
        """Waits until openbox puts a window of this harness's own in a frame.

        openbox sets its check window as soon as it owns the screen, before it reads its
        configuration and loads its theme's fonts, and it never manages a window whose map
        request came in that time: the window stays unmapped, unpainted and without the focus.
        That start takes a second on a loaded machine whose font caches are stale, as in a
        freshly made root. A map request that comes too early is forgotten, so it is made again
        every half second until openbox has framed the window."""
        from Xlib import X, Xatom, Xutil, display
        connection = display.Display(self.display)
        try:
            root = connection.screen().root
            window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            window.set_wm_name("trimvel desktop check")
            # Managed without the focus: it takes no input and was mapped by no user action.
            window.set_wm_hints(flags=Xutil.InputHint, input=0)
            window.change_property(connection.intern_atom("_NET_WM_USER_TIME"), Xatom.CARDINAL,
                                   32, [0])
            asked = []

            def framed():
                if not asked or time.monotonic() - asked[-1] > 0.5:
                    window.map()
                    connection.sync()
                    asked.append(time.monotonic())
                return window.query_tree().parent.id != root.id

            wait_for(framed, lambda: f"openbox to frame a window mapped {len(asked)} times; "
                                     f"its log:\n{self.log_tail('openbox.log')}")
            window.destroy()
            connection.sync()
        finally:
            connection.close()

    def _start_accessibility_bus(self):
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def ask(dest, path, method, *args):
            return subprocess.run(
                ["dbus-send", "--session", "--print-reply=literal", "--reply-timeout=2000",
                 f"--dest={dest}", path, method, *args],
                env=self.env, capture_output=True, text=True, timeout=5).stdout.strip()

        def address():
            # Asking org.a11y.Bus before the launcher owns the name would make D-Bus start a
            # second launcher by activation.
            if "true" not in ask("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"):
                return None
            out = ask("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
            return out.startswith("unix:") and out

        wait_for(address, lambda: "the accessibility bus; log:\n"
                                  + self.log_tail("at-spi-bus-launcher.log"))
        # pyatspi connects when imported, so only now, with the bus up and DISPLAY set (it
        # also finds the bus through the root window's AT_SPI_BUS property). A Wayland desktop
        # has no X display: there the session bus alone leads to it.
        if self.display:
            os.environ["DISPLAY"] = self.display
        import pyatspi  # noqa: F401  (Debian's python3-pyatspi, in the system python)

    def log_tail(self, name):
        """The last part of one of this desktop's logs, for a failure report."""
        path = os.path.join(self.dir, name)
        try:
            with open(path, errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return "(no log)"

    # --- the program ---------------------------------------------------------------------

    def start(self, program, env=None, cwd=None, force_accessibility=True):
        """Starts the calculator and waits for its main window, with the focus in its first box.
        `env` adds to the program's environment, which is otherwise the helpers' own: a private
        home, C.UTF-8, this desktop's display and D-Bus session. Qt's accessibility is forced on,
        as no screen reader runs here to switch it on, unless `force_accessibility` is false:
        then the program starts as a user starts it, and only a running screen reader makes it
        appear on the accessibility bus."""
        run_env = dict(self.env, QT_QPA_PLATFORM="xcb")
        if force_accessibility:
            run_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        run_env.update(env or {})
        proc = self.spawn([program], env=run_env, cwd=cwd or self.dir,
                          log_name=f"program-{len(self.programs)}.log")
        app = App(self, proc)
        self.programs.append(app)
        app.wait_started()
        return app

    # --- input ---------------------------------------------------------------------------

    def type(self, text):
        """Types `text` as X key events to whatever has the keyboard focus."""
        self.run(["xdotool", "type", "--delay", "40", "--", text])

    def key(self, *keys):
        """Presses and releases X keys by keysym name ("Delete", "BackSpace", "shift+F1")."""
        self.run(["xdotool", "key", "--delay", "40", "--", *keys])

    def _move_to(self, x, y):
        # mousemove --sync waits for the pointer to move, which it never does when it is
        # there already.
        where = dict(line.split("=", 1) for line in
                     self.run(["xdotool", "getmouselocation", "--shell"]).split())
        if (where.get("X"), where.get("Y")) == (str(x), str(y)):
            return []
        return ["mousemove", "--sync", str(x), str(y)]

    def click_at(self, x, y, button=1):
        self.run(["xdotool", *self._move_to(x, y), "click", str(button)])

    def drag(self, start, end):
        """Presses the left button at `start`, moves to `end` by way of the middle, releases."""
        (x1, y1), (x2, y2) = start, end
        self.run(["xdotool", *self._move_to(x1, y1), "mousedown", "1",
                  "mousemove", "--sync", str((x1 + x2) // 2), str((y1 + y2) // 2),
                  "mousemove", "--sync", str(x2), str(y2), "mouseup", "1"])

    def selection(self, name="clipboard"):
        """What an X selection ("clipboard", "primary") holds, read as a pasting program does."""
        return self.run(["xclip", "-out", "-selection", name], check=False)

    def screenshot(self, path, window=None, frame=False):
        """Saves the whole screen, or one X window (an id as text), as a PNG; `frame` takes in
        the window manager's frame around the window."""
        self.run(["import", *(["-frame"] if frame else []), "-window", window or "root", path])


def states(accessible):
    """The AT-SPI state names of a control: "focused", "showing", "editable" and so on."""
    import pyatspi
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def role_name(role):
    """A role's enum name as pyatspi spells it ("ROLE_PUSH_BUTTON"), for messages: the same on
    every libatspi, whose own English name for a role changes between versions."""
    import pyatspi
    return str(pyatspi.Role(int(role)))


def extents(accessible):
    import pyatspi
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def overlap(first, second):
    """Whether two controls' rectangles on screen share any point."""
    a, b = extents(first), extents(second)
    return (a.x < b.x + b.width and b.x < a.x + a.width and
            a.y < b.y + b.height and b.y < a.y + a.height)


def _children(accessible):
    try:
        return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:
        return []


def _descendants(accessible):
    """Every control below this one, depth first."""
    for child in _children(accessible):
        yield child
        yield from _descendants(child)


class App:
    """The running calculator, seen through AT-SPI."""

    def __init__(self, desktop, proc):
        self.desktop = desktop
        self.proc = proc
        self.accessible = None

    def log(self):
        with open(self.proc.log_path, errors="replace") as f:
            return f.read()[-4000:] or "(empty)"

    def kill(self):
        Desktop.stop(self.proc, grace=1.0)

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended unexpectedly (exit status {self.proc.returncode}); "
                          f"its output:\n{self.log()}")

    def wait_started(self):
        import pyatspi
        from gi.repository import Atspi
        seen = []

        def registered():
            self._alive()
            seen[:] = []
            for app in _children(pyatspi.Registry.getDesktop(0)):
                with contextlib.suppress(Exception):
                    seen.append(f"{app.name!r} (process {app.get_process_id()})")
                    if app.name == APP_NAME and app.get_process_id() == self.proc.pid:
                        return app
            return None

        self.accessible = wait_for(registered, lambda: (
            f"the application {APP_NAME!r} (process {self.proc.pid}) on the accessibility bus; "
            f"registered: {', '.join(seen) or 'none'}"))
        # Read names and states live instead of from libatspi's cache, which is only kept up to
        # date by events this process does not wait for.
        Atspi.Accessible.set_cache_mask(self.accessible, Atspi.Cache.NONE)
        self.window(MAIN_TITLE)
        wait_for(lambda: "focused" in states(self.box(MIN_BOX)),
                 "the focus in the minimum box when the main window first shows")

    # --- finding controls ----------------------------------------------------------------

    def windows(self, title):
        """The application's showing top-level windows with this title."""
        self._alive()
        return [w for w in _children(self.accessible)
                if w.name == title and "showing" in states(w)]

    def window(self, title):
        """Waits for the one showing window with this title and returns it."""
        def found():
            shown = self.windows(title)
            if len(shown) > 1:
                raise Failure(f"{len(shown)} windows titled {title!r} are showing, expected one")
            return shown[0] if shown else None
        return wait_for(found, f"a window titled {title!r}; the program shows: "
                               f"{self.describe_windows()}")

    def wait_no_window(self, title):
        wait_for(lambda: not self.windows(title),
                 lambda: f"the window {title!r} to go; the program shows: "
                         f"{self.describe_windows()}")

    def describe_windows(self):
        try:
            return ", ".join(f"{w.name!r} ({role_name(w.getRole())}, "
                             f"{'/'.join(sorted(states(w)))})"
                             for w in _children(self.accessible)) or "no windows"
        except Exception as error:
            return f"(cannot list: {error})"

    def find(self, name, role=None, within=None):
        """Every control with this accessible name (and role, a pyatspi.ROLE_... constant),
        depth first; fails when there is none."""
        root = within if within is not None else self.window(MAIN_TITLE)
        matches = [child for child in _descendants(root)
                   if child.name == name and (role is None or child.getRole() == role)]
        if not matches:
            raise Failure(f"no control named {name!r}"
                          + (f" with role {role_name(role)}" if role is not None else "")
                          + f" in window {root.name!r}; it holds: {self.describe(root)}")
        return matches

    def describe(self, root):
        parts = []

        def walk(node, depth):
            for child in _children(node):
                parts.append(f"{'  ' * depth}{role_name(child.getRole())} {child.name!r}")
                walk(child, depth + 1)

        walk(root, 1)
        return "\n" + "\n".join(parts)

    def box(self, name):
        """An input box, found by its accessible name (its label's text)."""
        boxes = [b for b in self.find(name) if "editable" in states(b)]
        if len(boxes) != 1:
            raise Failure(f"expected one editable box named {name!r}, found {len(boxes)}")
        return boxes[0]

    def labelled_by(self, accessible):
        """The names of the controls that AT-SPI says label this one (a buddy's label)."""
        import pyatspi
        return [relation.getTarget(i).name for relation in accessible.getRelationSet()
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for i in range(relation.getNTargets())]

    def button(self, name, window_title=MAIN_TITLE):
        import pyatspi
        buttons = self.find(name, role=pyatspi.ROLE_PUSH_BUTTON, within=self.window(window_title))
        if len(buttons) != 1:
            raise Failure(f"expected one button {name!r}, found {len(buttons)}")
        return buttons[0]

    # --- reading -------------------------------------------------------------------------

    @staticmethod
    def text(accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    def box_text(self, name):
        return self.text(self.box(name))

    def result_line(self):
        """The result line, as a screen reader finds it: the control described as
        "Измеряемый параметр", whose name is its caption, the result."""
        root = self.window(MAIN_TITLE)
        matches = [child for child in _descendants(root) if child.description == RESULT]
        if len(matches) != 1:
            raise Failure(f"expected one control described as {RESULT!r}, found "
                          f"{len(matches)}; the window holds: {self.describe(root)}")
        return matches[0]

    def result(self):
        """What the result line shows."""
        return self.result_line().name

    def expect(self, read, expected, what):
        """Waits until read() gives `expected`; fails with the last value seen."""
        seen = []

        def matches():
            seen[:] = [read()]
            return seen[0] == expected

        wait_for(matches, lambda: f"{what} to read {expected!r}, it reads "
                                  f"{seen[0] if seen else None!r}")

    # --- acting --------------------------------------------------------------------------

    def click(self, accessible):
        """A real left click in the middle of a control, where AT-SPI says it is on screen."""
        box = extents(accessible)
        if box.width <= 0 or box.height <= 0:
            raise Failure(f"{accessible.name!r} has no area on screen to click")
        self.desktop.click_at(box.x + box.width // 2, box.y + box.height // 2)

    def focus_box(self, name):
        box = self.box(name)
        self.click(box)
        self.wait_focus_in_box(name)
        return box

    def wait_focus_in_box(self, name, when=""):
        """Waits until the box with this name has the keyboard focus; `when` says after what."""
        wait_for(lambda: "focused" in states(self.box(name)),
                 f"the focus in the box {name!r}" + (f" {when}" if when else ""))

    def type_into(self, name, text):
        """Clicks an input box and types into it, each character a real key event."""
        self.focus_box(name)
        self.desktop.type(text)

    def x_window(self, title):
        """The X window id (as text) of the program's one visible window with this title."""
        # --all: xdotool otherwise takes a window that meets any one of the conditions.
        found = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  str(self.proc.pid), "--name", f"^{title}$"],
                                 check=False).split()
        if len(found) != 1:
            raise Failure(f"expected one X window titled {title!r}, found {found}")
        return found[0]

    def visible_x_windows(self):
        """The ids of the program's mapped X windows, popup menus included."""
        return set(self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                     str(self.proc.pid)], check=False).split())

    def wait_active(self, title):
        """Waits until the window manager has made this window the active one."""
        window = str(int(self.x_window(title), 0))
        wait_for(lambda: self.desktop.run(["xdotool", "getactivewindow"],
                                          check=False).strip() == window,
                 f"openbox to make {title!r} the active window")

    def wait_exit(self, timeout=STEP_TIMEOUT):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {timeout:.0f} s later") from None

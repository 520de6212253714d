# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""A private GNOME Wayland desktop: mutter as a headless Wayland compositor.

The same Desktop as on X11 (its own D-Bus session, an accessibility bus, every process in a
group of its own and reaped), with mutter in place of Xvfb and openbox. Keys go in through
mutter's own remote desktop D-Bus API as evdev key codes, the way a remote desktop client types;
the program runs on Qt's Wayland platform with its protocol trace on (WAYLAND_DEBUG=client), so
that what it asks the compositor for can be read back, besides what AT-SPI shows.
"""

import os
import re
import shutil

import desktop
from basics import expect_clean_exit
from desktop import Failure

# Keys by name, as evdev key codes (linux/input-event-codes.h), the codes Wayland carries.
KEYCODES = {
    **{str(digit): 2 + (digit - 1) % 10 for digit in range(10)},
    "Tab": 15, "Shift": 42, "Alt": 56, "space": 57, "F1": 59, "F4": 62,
}

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"


class RemoteKeyboard:
    """Mutter's virtual keyboard, reached through a remote desktop session of this process."""

    def __init__(self):
        from gi.repository import Gio
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self._session = self._call("/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP,
                                   "CreateSession")[0]
        self._call_session("Start")
        # Mutter makes its virtual keyboard on the first event, and that event's key can get
        # lost on the way; a key that types nothing goes first.
        self.press("Shift")

    def _call(self, path, interface, method, args=None):
        from gi.repository import Gio
        try:
            return self._bus.call_sync(REMOTE_DESKTOP, path, interface, method, args, None,
                                       Gio.DBusCallFlags.NONE, int(desktop.STEP_TIMEOUT * 1000),
                                       None).unpack()
        except Exception as error:
            raise Failure(f"mutter's {interface}.{method} failed: {error}") from None

    def _call_session(self, method, args=None):
        return self._call(self._session, REMOTE_DESKTOP + ".Session", method, args)

    def _key(self, code, down):
        from gi.repository import GLib
        self._call_session("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, down)))

    def press(self, chord):
        """Presses a chord ("F1", "Alt+F4"): each key down in order, then up in reverse."""
        codes = [KEYCODES[name] for name in chord.split("+")]
        for code in codes:
            self._key(code, True)
        for code in reversed(codes):
            self._key(code, False)


class WaylandDesktop(desktop.Desktop):
    """mutter --headless --wayland --no-x11 with one virtual monitor, an accessibility bus and
    mutter's virtual keyboard; use it as a context manager."""

    def __init__(self, width=1024, height=768):
        super().__init__(width, height)
        self.keyboard = None
        self.socket = None

    def __enter__(self):
        self._start_reaper()
        try:
            self._start_mutter()
            self._start_accessibility_bus()
            self.keyboard = RemoteKeyboard()
        except BaseException:
            self.close()
            raise
        return self

    def _start_mutter(self):
        # The compositor's socket and the program's runtime files live in this desktop's own
        # XDG_RUNTIME_DIR, so its name only follows the display range for a reader's sake.
        if shutil.which("mutter") is None:
            raise Failure("mutter not found (Debian package mutter); run scripts/install-deps test")
        self.env = self._helper_env()
        number = desktop._display_candidates()[0]
        self.socket = f"wayland-{number if number is not None else 0}"
        width, height = self.size
        # Its settings in memory and no GVfs: nothing for D-Bus to start beside it, which
        # would outlive this desktop.
        mutter = self.spawn(["mutter", "--headless", "--wayland", "--no-x11",
                             "--virtual-monitor", f"{width}x{height}",
                             "--wayland-display", self.socket],
                            env=dict(self.env, GSETTINGS_BACKEND="memory", GIO_USE_VFS="local"),
                            log_name="mutter.log")
        self.env["WAYLAND_DISPLAY"] = self.socket
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], self.socket)

        def ready():
            if mutter.poll() is not None:
                raise Failure(f"mutter ended (status {mutter.returncode}) before it was ready; "
                              f"its log:\n{self.log_tail('mutter.log')}")
            return os.path.exists(socket_path) and self._name_has_owner(REMOTE_DESKTOP)

        desktop.wait_for(ready, lambda: f"mutter's socket {self.socket} and its remote desktop "
                                        f"service; its log:\n{self.log_tail('mutter.log')}")

    def _name_has_owner(self, name):
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                             None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]

    def start(self, program, env=None, cwd=None, force_accessibility=True):
        """Starts the calculator on Qt's Wayland platform, its protocol trace in its log."""
        return super().start(program, env={"QT_QPA_PLATFORM": "wayland",
                                           "WAYLAND_DEBUG": "client", **(env or {})},
                             cwd=cwd, force_accessibility=force_accessibility)

    def key(self, *chords):
        for chord in chords:
            self.keyboard.press(chord)

    def type(self, text):
        self.key(*text)

    def screenshot(self, path, window=None, frame=False):
        raise Failure("no screenshot of a Wayland desktop")


def wait_active(app, title):
    """Waits until the compositor has made the program's window with this title the active one:
    Qt marks a window active only when the compositor gives it the keyboard."""
    desktop.wait_for(lambda: "active" in desktop.states(app.window(title)),
                     lambda: f"the window {title!r} to be active; the program shows: "
                             f"{app.describe_windows()}")


# --- the program's Wayland protocol trace --------------------------------------------------

# One message of the trace. libwayland 1.21 (Debian 12) writes
#   [ 572884.477]  -> xdg_activation_v1@20.activate("…", wl_surface@3)
# and 1.23 (Debian 13) names the event queue first and joins an object's interface and id with #:
#   [ 574944.834] {Default Queue}  -> xdg_activation_v1#26.activate("…", wl_surface#36)
# and 1.26 (Debian testing) stamps it with the time of day instead:
#   [13:23:57.886009] {Default Queue}  -> xdg_wm_base#3.pong(12637457)
# Objects are read as interface@id whichever way they are written.
_LINE = re.compile(r"^\[\s*[\d.:]+\]\s+(?:\{[^}]*\}\s+)?(?P<out>-> )?"
                   r"(?P<object>\w+[@#]\d+)\.(?P<name>\w+)\((?P<args>.*)\)\s*$")
_OBJECT = re.compile(r"(\w+)[@#](\d+)")
_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def _objects(text):
    """The objects named in a piece of a trace line, each as interface@id."""
    return [f"{interface}@{number}" for interface, number in _OBJECT.findall(text)]


class KeyPress:
    """A key press the program received, with the activation requests it made after it and
    before the next key press (each by the title of the window it names): all of them, and
    those it asked for before the compositor's next answer, the keyboard given to a window. A
    request counts from the moment its token is asked for; the activate itself follows once the
    compositor hands the token out."""

    def __init__(self, code):
        self.code = code
        self.requests = []
        self.before_focus = []
        self.focus_given = False
        self.tokens = 0  # activation tokens asked for; each comes back as one activate


def read_trace(log_path):
    """The key presses in the program's WAYLAND_DEBUG=client trace, in order, each with the
    activation requests that followed it. A surface is named by the title of its toplevel at
    the time of the request; object ids are reused, so the map follows the trace line by line."""
    surfaces = {}     # xdg_surface id -> wl_surface id
    toplevels = {}    # xdg_toplevel id -> wl_surface id
    titles = {}       # wl_surface id -> title
    token_objects = {}  # xdg_activation_token_v1 id -> (key press, asked before its answer)
    tokens = {}       # token text -> (key press, asked before its answer)
    presses = []
    with open(log_path, errors="replace") as log:
        for line in log:
            match = _LINE.match(line.strip())
            if not match:
                continue
            obj, name, args = _objects(match["object"])[0], match["name"], match["args"]
            ids = _objects(args)
            text = _STRING.search(args)
            if match["out"]:
                if name == "get_xdg_surface" and len(ids) == 2:
                    surfaces[ids[0]] = ids[1]
                elif name == "get_toplevel" and ids and obj in surfaces:
                    toplevels[ids[0]] = surfaces[obj]
                elif name == "set_title" and obj in toplevels:
                    titles[toplevels[obj]] = text[1] if text else ""
                elif name == "destroy" and obj.startswith("wl_surface@"):
                    titles.pop(obj, None)
                elif name == "get_activation_token" and ids and presses:
                    presses[-1].tokens += 1
                    token_objects[ids[0]] = (presses[-1], not presses[-1].focus_given)
                elif name == "activate" and text and text[1] in tokens:
                    press, before_focus = tokens.pop(text[1])
                    # The window it names, by its title.
                    target = ids[-1] if ids else "?"
                    title = titles.get(target, f"untitled {target}")
                    press.requests.append(title)
                    if before_focus:
                        press.before_focus.append(title)
            elif name == "done" and obj in token_objects and text:
                tokens[text[1]] = token_objects.pop(obj)
            elif obj.startswith("wl_keyboard@"):
                if name == "key":
                    fields = [field.strip() for field in args.split(",")]
                    if len(fields) == 4 and fields[3] == "1":
                        presses.append(KeyPress(int(fields[2])))
                elif name == "enter" and presses:
                    presses[-1].focus_given = True
    return presses


def wait_f1_requests(app, count):
    """Waits until the program's `count`-th F1 is in its trace and every activation token the
    program asked for since has come back as an activation request, and returns that press as
    the trace has it so far."""
    def answered():
        presses = [press for press in read_trace(app.proc.log_path)
                   if press.code == KEYCODES["F1"]]
        if len(presses) < count:
            return None
        press = presses[count - 1]
        return press.tokens == len(press.requests) and press
    return desktop.wait_for(answered, f"F1 number {count} in the program's Wayland trace, "
                                      "with an activation request for each token it asked for")


def check_f1_requests(press, when):
    """Checks what users depend on in what the program asked the compositor for on the F1 `when`:
    to activate the author box, once, before the compositor gives a window the keyboard, and, in
    every request up to the next key, the author box and never the main window, so that the box
    wins on any compositor however it orders requests. A second request before the keyboard
    moves means the program asks twice for one key (a key previewed twice, a show that activates
    as well as the activation), which a compositor that queues requests may answer out of turn.
    (Qt 6.4 asks again, once or more, for the window that got the keyboard; how often depends on
    timing and does the user no harm.)"""
    box = desktop.AUTHOR_TITLE
    if press.before_focus != [box] or set(press.requests) != {box}:
        raise Failure(f"F1 {when} made the program ask the compositor to activate "
                      f"{press.before_focus} before it gave a window the keyboard and "
                      f"{press.requests} in all, in that order; expected the author box alone, "
                      "asked for once before the keyboard went to a window")


# --- the scenario ----------------------------------------------------------------------------

def scenario_gnome_wayland(desk, program):
    """The calculator on GNOME's compositor, typed at from the keyboard alone: a calculation,
    and F1 giving the author box the focus each way it can be away: never shown, hidden by its
    button, shown behind the main window, closed by the compositor. Each F1 is checked twice:
    by what AT-SPI shows and by what the program asked the compositor for."""
    from desktop import AUTHOR_OK, AUTHOR_TITLE, CALCULATE, CURRENT_BOX, EXIT, MAIN_TITLE
    from desktop import MAX_BOX, MIN_BOX

    app = desk.start(program)
    wait_active(app, MAIN_TITLE)

    def wait_focused(name, title, what):
        desktop.wait_for(lambda: "focused" in desktop.states(app.button(name, title)),
                         f"the focus on {name!r} {what}")

    desk.type("0")
    desk.key("Tab")
    desk.type("100")
    desk.key("Tab")
    desk.type("12")
    for box, typed in ((MIN_BOX, "0"), (MAX_BOX, "100"), (CURRENT_BOX, "12")):
        app.expect(lambda: app.box_text(box), typed, f"the box {box!r}")
    desk.key("Tab")
    wait_focused(CALCULATE, MAIN_TITLE, "after Tab from the current box")
    desk.key("space")
    app.expect(app.result, "50", "the result line")

    rows = []  # what each F1 was pressed after, in order

    def f1(when):
        desk.key("F1")
        rows.append(when)
        app.window(AUTHOR_TITLE)
        check_f1_requests(wait_f1_requests(app, len(rows)), when)
        wait_active(app, AUTHOR_TITLE)
        wait_focused(AUTHOR_OK, AUTHOR_TITLE, f"after F1 {when}")

    def back_in_main_window(how):
        wait_active(app, MAIN_TITLE)
        wait_focused(CALCULATE, MAIN_TITLE, f"back in the main window {how}")

    f1("with the box never shown")
    desk.key("space")
    app.wait_no_window(AUTHOR_TITLE)
    back_in_main_window("after Space on O`K")

    f1("with the box hidden by its button")
    desk.key("Alt+Tab")  # the compositor's window switch
    back_in_main_window("after Alt+Tab")
    if not app.windows(AUTHOR_TITLE):
        raise Failure("the author box went away on Alt+Tab")
    f1("with the box behind the main window")

    desk.key("Alt+F4")  # the compositor's close: it asks the box to close, as its close box does
    app.wait_no_window(AUTHOR_TITLE)
    back_in_main_window("after the compositor closed the author box")
    f1("after the compositor closed the box")

    desk.key("space")
    app.wait_no_window(AUTHOR_TITLE)
    back_in_main_window("after Space on O`K")
    desk.key("Tab")
    wait_focused(EXIT, MAIN_TITLE, "after Tab from Рассчитать")
    desk.key("space")
    expect_clean_exit(app)
    # Each F1 again in the whole trace, with the requests Qt made after the check above.
    presses = [press for press in read_trace(app.proc.log_path) if press.code == KEYCODES["F1"]]
    if len(presses) != len(rows):
        raise Failure(f"the program's Wayland trace holds {len(presses)} F1 presses, "
                      f"{len(rows)} were made")
    for when, press in zip(rows, presses):
        print(f"F1 {when}: activation requests {press.before_focus} before the compositor gave "
              f"a window the keyboard, {press.requests} in all")
        check_f1_requests(press, when)

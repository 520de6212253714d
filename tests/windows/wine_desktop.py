#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The Windows build on a private X desktop under Wine: the program's own window, typed at with
physical keys (X keycodes through XTEST, which Wine reads as a keyboard's), read back through the
clipboard (Wine hands the Windows clipboard to the X CLIPBOARD selection).

Usage: wine_desktop.py calculation[@SCALE[:gdi]] WINE_RUN PROGRAM_FOLDER [SCREENSHOT_FOLDER]
       wine_desktop.py installer WINE_RUN OLDER_SETUP:SETUP VERSION STAND_IN_UNINSTALL
       wine_desktop.py screenreader WINE_RUN PROGRAM_FOLDER UIA_CLIENT
Each scenario makes a fresh Wine prefix of its own in a temporary folder. SCALE 2 runs at
200 %; gdi runs the program with Qt's GDI font database (see WineDesktop).
"""

import contextlib
import os
import re
import shutil
import subprocess
import queue
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import desktop  # noqa: E402
import keyboard  # noqa: E402
from desktop import Failure  # noqa: E402

MAIN_TITLE = desktop.MAIN_TITLE
AUTHOR_TITLE = desktop.AUTHOR_TITLE
WARNING_TITLE = desktop.WARNING_TITLE
# A Windows program starts under Wine in seconds, the first in a prefix in more.
START_TIMEOUT = 60.0

# Where the controls stand in the main window, in twips as the window places them (ui/form1.cpp):
# 15 twips to a pixel at 100 %.
TWIPS = {
    "minimum": (5160, 240, 1092, 288),
    "maximum": (5160, 840, 1092, 288),
    "current": (5160, 1320, 1092, 288),
    "calculate": (2400, 1920, 1812, 348),
    "result": (5160, 2640, 1092, 252),
}
# Extra keys of the evdev keyboard, beside the ones the desktop scenarios use.
keyboard.KEYCODES.update({"Up": 111, "Down": 116, "Escape": 9, "F4": 70})


# The fonts Wine finds on the machine (the font folders that fontconfig names: Wine reads them
# itself, past fontconfig's own rules): Liberation's, and a folder of the desktop's own whose
# font changes in the middle of a scenario, as when a package installs or removes a font.
FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{liberation}</dir>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def font_file(family):
    """The file of the machine's font of that family (fontconfig's fc-match)."""
    found = subprocess.run(["fc-match", "-f", "%{family}\n%{file}", family], check=True,
                           capture_output=True, text=True, timeout=30).stdout.split("\n")
    if family not in found[0].split(","):
        raise Failure(f"the machine has no {family} (fc-match gives {found[0]!r})")
    return found[1]


class WineDesktop(desktop.Desktop):
    """The private X desktop with openbox, and a Wine prefix of its own for the program."""

    def __init__(self, wine_run, scale=1, gdi_fonts=False, changing_fonts=False):
        super().__init__()
        self.wine_run = wine_run
        self.scale = scale
        self.prefix = None
        self.changing_fonts = changing_fonts
        # Wine has no Times New Roman, and Qt's DirectWrite font database (Qt 6.8's default on
        # Windows) takes each font file's own family name, so Wine's font replacement (below)
        # does not reach it: the windows get some wider serif and their labels are cut off.
        # Qt's GDI font database asks Wine by name and gets the replacement, as a Windows
        # machine gets its Times New Roman. The program as shipped runs with DirectWrite.
        self.program_env = {"QT_QPA_PLATFORM": "windows:fontengine=gdi"} if gdi_fonts else {}
        self.label = f"{100 * scale}{'-gdi' if gdi_fonts else ''}"

    def __enter__(self):
        super().__enter__()
        try:
            self.prefix = os.path.join(self.dir, "wineprefix")
            self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all")
            if self.changing_fonts:
                self.fonts = os.path.join(self.dir, "fonts")
                os.mkdir(self.fonts)
                shutil.copy(font_file("DejaVu Sans"), self.fonts)
                conf = os.path.join(self.dir, "fonts.conf")
                with open(conf, "w") as f:
                    f.write(FONTS_CONF.format(liberation=os.path.dirname(font_file(
                        "Liberation Serif")), fonts=self.fonts,
                        cache=os.path.join(self.dir, "fontconfig")))
                self.env["FONTCONFIG_FILE"] = conf
            # The prefix made, and Wine's services started, before the program.
            self.wine(["cmd", "/c", "exit"], timeout=START_TIMEOUT)
            self.set_fonts_and_scale()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        if self.prefix and os.path.isdir(self.prefix):
            # Wine's server and services of this prefix end with it.
            subprocess.run(["wineserver", "-k"], env=dict(self.env), check=False,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        super().close()

    def change_fonts(self):
        """A font of the machine goes and another comes, as a package upgrade may do while a
        user works: Wine's next program registers the one and forgets the other."""
        for name in os.listdir(self.fonts):
            os.remove(os.path.join(self.fonts, name))
        shutil.copy(font_file("DejaVu Serif"), self.fonts)

    def wine(self, args, timeout=desktop.STEP_TIMEOUT):
        return self.run([self.wine_run, self.prefix, "-", *args], timeout=timeout)

    def wait_server(self, timeout=120):
        """Until the prefix's Wine server has ended, with every program in it."""
        subprocess.run(["wineserver", "-w"], env=dict(self.env), check=True, timeout=timeout)

    def set_fonts_and_scale(self):
        """Wine has no Times New Roman, the font the windows ask for: its font replacement names
        Liberation Serif (same metrics, Cyrillic) instead, as a Windows machine has the real one.
        The scale is Wine's screen resolution (LogPixels), 96 dots per inch at 100 %."""
        self.wine(["reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v",
                   "Times New Roman", "/t", "REG_SZ", "/d", "Liberation Serif", "/f"])
        self.wine(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                   "/t", "REG_DWORD", "/d", str(96 * self.scale), "/f"])
        # The registry is written when the server ends; the program starts a new one.
        self.wait_server(timeout=30)

    def start_program(self, exe, env=None):
        run_env = dict(self.env)
        run_env.update(env or {})
        proc = self.spawn([self.wine_run, self.prefix, "-", exe], env=run_env,
                          log_name=f"program-{len(self.programs)}.log")
        program = WineProgram(self, proc)
        self.programs.append(program)
        program.window = program.wait_window(MAIN_TITLE, timeout=START_TIMEOUT)
        return program


class WineProgram:
    def __init__(self, desk, proc):
        self.desk = desk
        self.proc = proc
        self.keys = keyboard.Keyboard(desk)
        self.window = None

    def kill(self):
        self.keys.close()
        self.desk.stop(self.proc)

    def log(self):
        with open(self.proc.log_path, errors="replace") as f:
            return f.read()[-3000:]

    def windows(self, title):
        out = self.desk.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            check=False)
        return out.split()

    def wait_window(self, title, timeout=desktop.STEP_TIMEOUT):
        def found():
            if self.proc.poll() is not None:
                raise Failure(f"the program ended ({self.proc.returncode}) before its window "
                              f"{title!r} showed; its output:\n{self.log()}")
            return self.windows(title)
        return desktop.wait_for(found, f"the window {title!r}", timeout=timeout)[0]

    def wait_active(self, window, what):
        """Until the window manager has given that X window the focus: keys go to it then."""
        desktop.wait_for(lambda: self.desk.run(["xdotool", "getactivewindow"],
                                               check=False).strip() == window,
                         f"{what} to have the focus")

    def wait_no_window(self, title):
        desktop.wait_for(lambda: not self.windows(title), f"the window {title!r} to close")

    def geometry(self, window):
        """A window's place on the screen and its size. (xdotool adds the window manager's
        frame to the place of a window that Wine maps inside it.)"""
        info = {}
        for line in self.desk.run(["xwininfo", "-id", window]).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return tuple(int(info[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                                "Width", "Height"))

    def centre(self, control):
        """Where a control's middle is on the screen."""
        x, y, _, _ = self.geometry(self.window)
        left, top, width, height = TWIPS[control]
        factor = self.desk.scale / 15
        return (x + round((left + width / 2) * factor), y + round((top + height / 2) * factor))

    def click(self, control, button=1):
        self.desk.click_at(*self.centre(control), button=button)

    def press(self, *chords):
        for chord in chords:
            self.keys.press(chord)
            time.sleep(0.05)

    def type_digits(self, text):
        names = {"-": "minus", ".": "period"}
        self.press(*(names.get(c, c) for c in text))

    def fill(self, control, text):
        """Clicks into a box, selects what it holds and types over it."""
        self.click(control)
        self.press("Home", "Shift+End", "Delete")
        self.type_digits(text)

    def calculate(self, minimum, maximum, current):
        for control, text in (("minimum", minimum), ("maximum", maximum), ("current", current)):
            self.fill(control, text)
        self.click("calculate")

    def clipboard(self):
        return self.desk.selection("clipboard").replace("\r\n", "\n")

    def choose_from_menu(self, key):
        """Opens the result line's context menu and chooses an entry by the keyboard: Down
        comes to the first entry (Копировать), Up to the last (Выделить всё)."""
        self.click("result", button=3)
        # The menu takes the keyboard once it is up; Wine maps it in a moment.
        time.sleep(0.7)
        self.press(key, "Return")
        time.sleep(0.3)

    def copy_result(self):
        """Выделить всё, then Копировать, from the result line's context menu."""
        marker = f"marker {time.monotonic()}"
        subprocess.run(["xclip", "-in", "-selection", "clipboard"], input=marker.encode(),
                       env=self.desk.env, check=True, timeout=10)
        self.choose_from_menu("Up")
        self.choose_from_menu("Down")
        return desktop.wait_for(lambda: (text := self.clipboard()) != marker and text,
                                "the result in the clipboard after Копировать")

    def expect_result(self, expected):
        got = self.copy_result()
        if got != expected:
            raise Failure(f"the result line holds {got!r}, expected {expected!r}")


def scenario_calculation(desk, folder, shots=None):
    """0/100/12 gives 50 and -50/150/12.5 gives 56.25; an empty box warns; F1 shows the author
    box; the windows are pictured."""
    program = desk.start_program(os.path.join(folder, "trimvel.exe"), env=desk.program_env)
    program.calculate("0", "100", "12")
    program.expect_result("50")
    program.calculate("-50", "150", "12.5")
    program.expect_result("56.25")
    if shots:
        desk.screenshot(os.path.join(shots, f"windows-main-{desk.label}.png"))

    program.fill("minimum", "")
    program.click("calculate")
    box = program.wait_window(WARNING_TITLE)
    # A message box copies its title and text on Ctrl+C.
    program.press("Ctrl+C")
    text = desktop.wait_for(lambda: "Пустое поле ввода!" in (t := program.clipboard()) and t,
                            "the warning's text in the clipboard after Ctrl+C")
    print(f"warning box: {text!r}")
    program.press("Return")
    program.wait_no_window(WARNING_TITLE)
    del box

    program.press("F1")
    program.wait_window(AUTHOR_TITLE)
    if shots:
        desk.screenshot(os.path.join(shots, f"windows-author-{desk.label}.png"))
    # The box's one button has the focus; a push button takes Space.
    program.press("space")
    program.wait_no_window(AUTHOR_TITLE)

    program.press("Alt+F4")
    desktop.wait_for(lambda: program.proc.poll() is not None, "the program to end on Alt+F4")
    if program.proc.returncode != 0:
        raise Failure(f"the program ended with {program.proc.returncode}")


def shortcut_target(path):
    """The Windows path a shell link (.lnk) starts: its item list, the drive and then each
    folder's and the file's long name (MS-SHLLINK)."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"L\0\0\0" or not struct.unpack_from("<I", data, 20)[0] & 1:
        raise Failure(f"{path} is no shell link with an item list")
    end = 78 + struct.unpack_from("<H", data, 76)[0]
    pos, parts = 78, []
    while pos + 2 <= end:
        size = struct.unpack_from("<H", data, pos)[0]
        if size == 0:
            break
        item = data[pos + 2:pos + size]
        pos += size
        if item[0] & 0x70 == 0x20:  # a drive, "C:\"
            parts.append(item[1:].split(b"\0")[0].decode("ascii").rstrip("\\"))
        elif item[0] & 0x70 == 0x30:  # a folder or a file: its long name ends the item
            body = item[:-2]
            body = body[:-2] if body.endswith(b"\0\0") else body
            start = len(body)
            while start >= 2 and body[start - 2:start] != b"\0\0":
                start -= 2
            parts.append(body[start:].decode("utf-16-le"))
    return "\\".join(parts)


UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\ru.trimvel.trimvel"


class Prefix:
    """What a Wine prefix holds: its files on C:, and its registry as `reg export` writes it,
    to compare before an install and after the uninstall."""

    def __init__(self, desk):
        self.desk = desk
        self.drive = os.path.join(desk.prefix, "drive_c")

    def unix_path(self, windows_path):
        if not windows_path.upper().startswith("C:\\"):
            raise Failure(f"{windows_path!r} is not on drive C:")
        return os.path.join(self.drive, *windows_path[3:].split("\\"))

    def files(self):
        found = set()
        for root, dirs, names in os.walk(self.drive):
            rel = os.path.relpath(root, self.drive)
            found.update(os.path.normpath(os.path.join(rel, name)) for name in dirs + names)
        return found

    def registry(self, key):
        """Each key with its values, as lines: {"[key]": {"\"name\"=value", ...}}."""
        out = os.path.join(self.desk.dir, "export.reg")
        with contextlib.suppress(FileNotFoundError):
            os.remove(out)
        # This reads the registry; it tests nothing of the setup's. On a busy machine reg has
        # failed with no word (once, right after Wine's restart), so it is asked again after
        # Wine's server has ended, and says so.
        for attempt in range(3):
            try:
                self.desk.wine(["reg", "export", key, "Z:" + out.replace("/", "\\"), "/y"])
                break
            except Failure as failure:
                if attempt == 2:
                    raise
                print(f"note: {failure}; asked again after Wine's server ends")
                self.desk.wait_server()
        with open(out, "rb") as f:
            text = f.read().decode("utf-16")
        keys, current = {}, None
        for line in text.splitlines():
            if line.startswith("["):
                current = keys.setdefault(line, set())
            elif line.strip() and current is not None:
                current.add(line)
        return keys

    def value(self, key, name):
        wanted = f'"{name}"='
        for values in self.registry(key).values():
            for line in values:
                if line.startswith(wanted):
                    return line[len(wanted):]
        return None

    def snapshot(self):
        return {"files": self.files(), "HKCU": self.registry(r"HKCU\Software"),
                "HKLM": self.registry(r"HKLM\Software")}


# Where Wine lists the fonts it finds on the machine (the Unix side, Z:), beside the 32-bit view
# of each key: Windows' lists of installed fonts, and Wine's own list of the fonts it added.
WINE_FONT_KEYS = re.compile(r"\[HKEY_[A-Z_]+\\Software\\(Wow6432Node\\)?"
                            r"(Microsoft\\Windows( NT)?\\CurrentVersion\\Fonts"
                            r"|Wine\\Fonts\\External Fonts)\]", re.IGNORECASE)
MACHINE_FONT = re.compile(r'"[^"]*"="Z:\\\\.*"')


def machine_fonts(keys):
    """The values by which Wine registered the machine's own font files, key by key: Wine adds
    and removes them as the machine's fonts change, whatever program runs; no setup makes
    them (a font a setup installed would be on C:)."""
    return {key: {v for v in values if MACHINE_FONT.fullmatch(v)}
            for key, values in keys.items() if WINE_FONT_KEYS.fullmatch(key)}


def without_machine_fonts(keys):
    fonts = machine_fonts(keys)
    return {key: values - fonts.get(key, set()) for key, values in keys.items()}


def run_installed(desk, shortcut, expected_folder):
    """Starts the program from the path its Start-menu entry names, calculates, opens the
    warning box and the author box, ends it."""
    target = shortcut_target(shortcut)
    if target.lower() != (expected_folder + "\\trimvel.exe").lower():
        raise Failure(f"the Start-menu entry starts {target!r}, not the installed program in "
                      f"{expected_folder!r}")
    program = desk.start_program(target)
    program.calculate("0", "100", "12")
    program.expect_result("50")
    program.fill("minimum", "")
    program.click("calculate")
    program.wait_window(WARNING_TITLE)
    program.press("Return")
    program.wait_no_window(WARNING_TITLE)
    program.press("F1")
    program.wait_window(AUTHOR_TITLE)
    program.press("space")
    program.wait_no_window(AUTHOR_TITLE)
    program.press("Alt+F4")
    desktop.wait_for(lambda: program.proc.poll() is not None, "the program to end on Alt+F4")
    desk.programs.remove(program)
    program.kill()


def folder_contents(unix_folder):
    """Every file under a folder, relative, with its bytes."""
    contents = {}
    for root, _, names in os.walk(unix_folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                contents[os.path.relpath(path, unix_folder)] = f.read()
    return contents


# Another program, as an administrator's shared tools folder or a mistyped /D= may name: its own
# file, and its uninstaller, which leaves a mark at the root of C: when it runs
# (stand_in_uninstall.cpp).
OTHER_PROGRAM = r"C:\Общие программы\Другая программа"
OTHER_PROGRAM_FILE = ("program.txt", "Другая программа 2.3\r\n".encode())
STAND_IN_MARK = "stand-in-uninstall-ran.txt"
# The folder a new version is moved to from the earlier one's (an administrator's /D=).
MOVED_FOLDER = r"C:\Общие инструменты\Тримвель"
# The exit code of a setup that refuses another program's folder.
ERROR_ALREADY_EXISTS = 183
# The setup's window, whose title ends in a space, and its message boxes, whose titles do not
# (a pattern for xdotool).
SETUP_TITLE = "Установка Тримвель ?"


def folder_option(folder):
    """/D=FOLDER, as a setup reads it: unquoted, the last option, spaces and all. Wine quotes an
    argument that holds a space when it makes the command line, so the folder is handed over in
    pieces, which it joins with spaces."""
    return ("/D=" + folder).split(" ")


def lay_out_other_program(prefix, stand_in, windows_folder):
    unix_folder = prefix.unix_path(windows_folder)
    os.makedirs(unix_folder)
    shutil.copy(stand_in, os.path.join(unix_folder, "uninstall.exe"))
    name, data = OTHER_PROGRAM_FILE
    with open(os.path.join(unix_folder, name), "wb") as f:
        f.write(data)
    return unix_folder


def remove_made_folder(prefix, unix_folder, before):
    """Takes a folder the scenario made away again, with the folders above it that were not
    there before and are empty now."""
    shutil.rmtree(unix_folder)
    parent = os.path.dirname(unix_folder)
    while os.path.relpath(parent, prefix.drive) not in before["files"] and not os.listdir(parent):
        os.rmdir(parent)
        parent = os.path.dirname(parent)


def scenario_installer(desk, setups, version, stand_in, shots=None):
    """The setup installs silently per user, the program starts from its Start-menu entry, an
    upgrade replaces the earlier version in place, and the uninstaller takes away everything the
    setup made and nothing else; a folder that holds another program's uninstaller is refused
    untouched, with or without an earlier version installed; an upgrade into another folder
    takes the earlier version away from its own; then the same for all users (/ALLUSERS); and
    the folder page of the setup as a user runs it keeps the user on it for another folder."""
    older, current = setups.split(os.pathsep)
    prefix = Prefix(desk)
    mark = os.path.join(prefix.drive, STAND_IN_MARK)

    # The stand-in leaves its mark and takes its program's file when it runs: so its mark's
    # absence below says that it did not run.
    trial = lay_out_other_program(prefix, stand_in, r"C:\stand-in trial")
    desk.wine([os.path.join(trial, "uninstall.exe")], timeout=START_TIMEOUT)
    desk.wait_server()
    if not os.path.isfile(mark) or os.path.exists(os.path.join(trial, OTHER_PROGRAM_FILE[0])):
        raise Failure("the stand-in uninstaller, run by itself, left no mark or kept its "
                      "program's file: it cannot show whether the setup runs it")
    os.remove(mark)
    shutil.rmtree(trial)

    # Both snapshots of the prefix as Wine has it after a restart, with everything it does at
    # its start done (the after snapshot comes after one too, below).
    desk.wine(["wineboot", "-r"], timeout=120)
    desk.wait_server()
    before = prefix.snapshot()
    # And the machine changes meanwhile, as a machine does: what Wine makes of that is not the
    # setup's.
    desk.change_fonts()
    folders = {
        "current": (r"HKCU", desk.wine(["cmd", "/c", "echo %LOCALAPPDATA%"]).strip()
                    + "\\Programs\\Тримвель",
                    desk.wine(["cmd", "/c", "echo %APPDATA%"]).strip()
                    + "\\Microsoft\\Windows\\Start Menu\\Programs\\Тримвель.lnk"),
        "all": (r"HKLM", desk.wine(["cmd", "/c", "echo %ProgramW6432%"]).strip() + "\\Тримвель",
                desk.wine(["cmd", "/c", "echo %ProgramData%"]).strip()
                + "\\Microsoft\\Windows\\Start Menu\\Programs\\Тримвель.lnk"),
    }

    def setup_exit(path, *args):
        """Runs a setup silently and gives its exit code."""
        try:
            done = subprocess.run([desk.wine_run, desk.prefix, "-", path, "/S", *args],
                                  env=desk.env, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=120)
        except subprocess.TimeoutExpired:
            raise Failure(f"the setup {path} {args} did not finish within 120 s") from None
        # A setup, as the uninstaller below, may run on in a copy of itself.
        desk.wait_server()
        return done.returncode

    def setup(path, *args):
        code = setup_exit(path, *args)
        if code != 0:
            raise Failure(f"the setup {os.path.basename(path)} {' '.join(args)} failed ({code})")

    def entry_of(key):
        return {name: prefix.value(key, name) for name in
                ("DisplayName", "DisplayVersion", "Publisher", "EstimatedSize",
                 "InstallLocation", "UninstallString", "QuietUninstallString")}

    def check_installed(users, key, folder, shortcut):
        """The entry names this version in `folder`, its size is the folder's, and the program
        starts from the Start menu."""
        entry = entry_of(key)
        print(f"installed-programs entry ({users}): {entry}")
        expected = {"DisplayName": '"Тримвель"', "DisplayVersion": f'"{version}"',
                    "Publisher": '"Разработчики Тримвеля"',
                    "InstallLocation": '"' + folder.replace("\\", "\\\\") + '"'}
        for name, value in expected.items():
            if entry[name] != value:
                raise Failure(f"the installed-programs entry ({users}) has {name} "
                              f"{entry[name]!r}, expected {value!r}")
        unix_folder = prefix.unix_path(folder)
        size_kb = int(entry["EstimatedSize"].split(":")[1], 16)
        on_disk = sum(os.path.getsize(os.path.join(r, n))
                      for r, _, ns in os.walk(unix_folder) for n in ns) // 1024
        if not on_disk * 0.9 <= size_kb <= on_disk * 1.1 + 4:
            raise Failure(f"EstimatedSize says {size_kb} KB, the folder holds {on_disk} KB")
        run_installed(desk, prefix.unix_path(shortcut), folder)
        return entry

    def refused(users, extra, why):
        """The setup into another program's folder fails, and leaves the prefix as it was: that
        program's uninstaller has not run, its folder holds the same bytes, and nothing of ours
        is made or changed."""
        unix_folder = lay_out_other_program(prefix, stand_in, OTHER_PROGRAM)
        # After Wine's server has ended, so that its registry is on disk and settled.
        desk.wait_server()
        was = prefix.snapshot()
        was_contents = folder_contents(unix_folder)
        code = setup_exit(current, *extra, *folder_option(OTHER_PROGRAM))
        problems = []
        if os.path.exists(mark):
            with open(mark, "rb") as f:
                ran = f.read().decode("utf-16-le", errors="replace")
            problems.append(f"it ran the other program's uninstaller ({ran})")
        if code != ERROR_ALREADY_EXISTS:
            problems.append(f"it ended with {code}, not {ERROR_ALREADY_EXISTS} "
                            "(ERROR_ALREADY_EXISTS)")
        now_contents = folder_contents(unix_folder)
        if now_contents != was_contents:
            changed = sorted(name for name in set(was_contents) | set(now_contents)
                             if was_contents.get(name) != now_contents.get(name))
            problems.append(f"the other program's folder changed: {changed}")
        now = prefix.snapshot()
        if now["files"] != was["files"]:
            problems.append(f"files came {sorted(now['files'] - was['files'])[:20]} and went "
                            f"{sorted(was['files'] - now['files'])[:20]}")
        for hive in ("HKCU", "HKLM"):
            before_keys, after_keys = (without_machine_fonts(was[hive]),
                                       without_machine_fonts(now[hive]))
            if before_keys != after_keys:
                changed = {k: (sorted(before_keys.get(k, ())), sorted(after_keys.get(k, ())))
                           for k in set(before_keys) | set(after_keys)
                           if before_keys.get(k) != after_keys.get(k)}
                problems.append(f"the {hive} registry changed: {changed}")
        if problems:
            raise Failure(f"the setup ({users}, {why}) with /D={OTHER_PROGRAM}, a folder that "
                          "holds another program's uninstaller: " + "; ".join(problems))
        print(f"{users}, {why}: the setup into another program's folder was refused "
              f"(exit code {code}), that program's uninstaller did not run, its folder and the "
              "prefix are unchanged")
        remove_made_folder(prefix, unix_folder, before)

    def refused_on_folder_page():
        """The setup as a user runs it, its folder page naming another program's folder: the
        message, and the user is on the page again, nothing changed, to choose another folder,
        which the setup then installs into."""
        root, _, shortcut = folders["current"]
        key = rf"{root}\{UNINSTALL_KEY}"

        def recorded_folder():
            """The folder our entry records, None with no entry (asked of the key above it: reg
            fails on a key that is not there)."""
            keys = prefix.registry(r"HKCU\Software\Microsoft\Windows\CurrentVersion")
            for line in keys.get(rf"[HKEY_CURRENT_USER\{UNINSTALL_KEY}]", ()):
                if line.startswith('"InstallLocation"='):
                    return line[len('"InstallLocation"='):]
            return None

        unix_folder = lay_out_other_program(prefix, stand_in, OTHER_PROGRAM)
        was_contents = folder_contents(unix_folder)
        proc = desk.spawn([desk.wine_run, desk.prefix, "-", current,
                           *folder_option(OTHER_PROGRAM)], log_name="setup.log")
        window = WineProgram(desk, proc)
        desk.programs.append(window)
        setup_window = window.wait_window(SETUP_TITLE, timeout=START_TIMEOUT)
        # Keys reach it once it has the focus and has drawn its page.
        window.wait_active(setup_window, "the setup's window")
        time.sleep(1)
        # Установить, with the folder that /D= put in the box.
        window.press("Return")
        desktop.wait_for(lambda: len(window.windows(SETUP_TITLE)) == 2,
                         "the message over the folder page")
        if shots:
            desk.screenshot(os.path.join(shots, "windows-setup-other-program.png"))
        window.press("Return")
        desktop.wait_for(lambda: len(window.windows(SETUP_TITLE)) == 1, "the message to close")
        # Long enough for a setup that went on after the message to have begun.
        time.sleep(2)
        if proc.poll() is not None:
            raise Failure(f"the setup ended ({proc.returncode}) after the message, rather than "
                          "keeping the user on the folder page")
        if (os.path.exists(mark) or folder_contents(unix_folder) != was_contents
                or recorded_folder() is not None
                or os.path.exists(prefix.unix_path(shortcut))):
            raise Failure("the setup, its folder page naming another program's folder, ran that "
                          "program's uninstaller, changed its folder or installed")
        # Another folder typed over the one in the box, which keeps the focus.
        subprocess.run(["xclip", "-in", "-selection", "clipboard"], input=MOVED_FOLDER.encode(),
                       env=desk.env, check=True, timeout=10)
        window.press("Home", "Shift+End", "Ctrl+V", "Return")
        moved = '"' + MOVED_FOLDER.replace("\\", "\\\\") + '"'
        desktop.wait_for(lambda: recorded_folder() == moved,
                         f"the setup to install into {MOVED_FOLDER}", timeout=120)
        # Готово, which starts the program (the finish page's box is ticked).
        desktop.wait_for(lambda: os.path.isfile(prefix.unix_path(shortcut)),
                         "the Start-menu entry", timeout=60)
        time.sleep(1)
        window.press("Return")
        desktop.wait_for(lambda: proc.poll() is not None, "the setup to end on Готово")
        program = desktop.wait_for(lambda: window.windows(MAIN_TITLE),
                                   "the program that Готово starts", timeout=START_TIMEOUT)[0]
        window.wait_active(program, "the program's window")
        time.sleep(1)
        window.press("Alt+F4")
        desktop.wait_for(lambda: not window.windows(MAIN_TITLE), "the program to end on Alt+F4",
                         timeout=START_TIMEOUT)
        desk.programs.remove(window)
        window.kill()
        desk.wait_server()
        if (proc.returncode != 0 or os.path.exists(mark)
                or folder_contents(unix_folder) != was_contents):
            raise Failure(f"the setup into another folder ended with {proc.returncode}, or it "
                          "ran or changed the other program in the folder it had refused")
        remove_made_folder(prefix, unix_folder, before)
        uninstall_without_trace("current", entry_of(key), MOVED_FOLDER)
        print("current, on the folder page: the message over the page for another program's "
              f"folder, the page kept, the setup installed into {MOVED_FOLDER} when told so; "
              "uninstalled without a trace")

    def uninstall_without_trace(users, entry, folder):
        """The quiet uninstall the entry names, as the installed-programs list runs it, takes
        away everything the setups made, and only that."""
        unix_folder = prefix.unix_path(folder)
        # A file of the user's own in the folder: the uninstaller leaves it, and the folder.
        own = os.path.join(unix_folder, "мои заметки.txt")
        with open(own, "w") as f:
            f.write("4 мА = 0 %\n")

        command = entry["QuietUninstallString"].strip('"').replace('\\"', '"')
        exe, _, arguments = command.partition('" ')
        desk.wine([exe.strip('"'), *arguments.split()], timeout=120)
        # It runs on from a copy of itself in the temporary folder, until the server ends.
        desk.wait_server()
        # The uninstaller ran from a copy of itself in the temporary folder, which Windows
        # deletes when it next starts, as it was asked to: Wine's restart does the same.
        desk.wine(["wineboot", "-r"], timeout=120)
        desk.wait_server()
        if not os.path.isfile(own):
            raise Failure(f"the uninstall ({users}) took away a file it had not installed")
        # The user's file kept its folder, and so the folder above if the install made it.
        os.remove(own)
        os.rmdir(unix_folder)
        parent = os.path.dirname(unix_folder)
        if os.path.relpath(parent, prefix.drive) not in before["files"] and not os.listdir(parent):
            os.rmdir(parent)
        after = prefix.snapshot()
        # What Windows itself leaves: the uninstaller ran from a copy in the temporary folder,
        # which the restart deleted and whose folder Windows' disk clean-up takes.
        temporary = {f for f in after["files"] - before["files"]
                     if re.fullmatch(r"users/[^/]+/(AppData/Local/)?Temp/~nsu\d*\.tmp", f)
                     and not os.listdir(os.path.join(prefix.drive, f))}
        if temporary:
            print(f"note: the uninstaller's empty temporary folder is left: {sorted(temporary)}")
        left = sorted(after["files"] - before["files"] - temporary)
        if left:
            raise Failure(f"after the uninstall ({users}) these are left: {left}")
        # Wine registered the font that came, and forgot the one that went: the machine's
        # change reached the prefix, and is told apart from the setup's below.
        fonts_before = set().union(*machine_fonts(before["HKLM"]).values())
        fonts_after = set().union(*machine_fonts(after["HKLM"]).values())
        came = fonts_after - fonts_before
        if not any("DejaVu Serif" in v for v in came):
            raise Failure("Wine did not register the font that came on the machine meanwhile, "
                          f"so this run cannot show that it is told apart (came: {sorted(came)})")
        print(f"note ({users}): Wine's registrations of the machine's fonts that changed "
              f"meanwhile, not the setup's: came {sorted(came)}, "
              f"went {sorted(fonts_before - fonts_after)}")
        for hive in ("HKCU", "HKLM"):
            was, now = without_machine_fonts(before[hive]), without_machine_fonts(after[hive])
            added = {k: v - was.get(k, set()) for k, v in now.items()}
            added = {k: v for k, v in added.items() if v or k not in was}
            if added:
                raise Failure(f"after the uninstall ({users}) the registry holds "
                              f"{hive} keys or values the install made: {added}")
            # Nor is a key gone that was there before: a fresh Wine prefix has an empty list of
            # installed programs for the machine, and it stays.
            gone = sorted(set(was) - set(now))
            if gone:
                raise Failure(f"after the uninstall ({users}) these {hive} keys that were there "
                              f"before are gone: {gone}")
            taken = {k: v - now[k] for k, v in was.items() if k in now and v - now[k]}
            if taken:
                raise Failure(f"after the uninstall ({users}) these {hive} values that were "
                              f"there before are gone or changed: {taken}")

    for users, extra in (("current", ()), ("all", ("/ALLUSERS",))):
        root, folder, shortcut = folders[users]
        key = rf"{root}\{UNINSTALL_KEY}"
        unix_folder = prefix.unix_path(folder)
        setup(older, *extra)
        if not os.path.isfile(os.path.join(unix_folder, "old-version-only.txt")):
            raise Failure(f"the earlier version ({users}) did not install into {folder}")
        setup(current, *extra)
        # The upgrade: the same folder, the earlier version's own file gone, one entry.
        if os.path.exists(os.path.join(unix_folder, "old-version-only.txt")):
            raise Failure(f"the upgrade ({users}) left the earlier version's file behind")
        entry = check_installed(users, key, folder, shortcut)
        uninstall_without_trace(users, entry, folder)
        print(f"{users}: installed, upgraded in place, started from the Start menu, "
              "uninstalled without a trace")

        # Another program's folder, with nothing of ours installed, and then with the earlier
        # version installed in its own folder, which stays as it is.
        refused(users, extra, "nothing installed")
        setup(older, *extra)
        refused(users, extra, "the earlier version installed")

        # The new version into another folder: the earlier one's own uninstaller takes it
        # away from its own folder, and the folder with it.
        setup(current, *extra, *folder_option(MOVED_FOLDER))
        if os.path.exists(unix_folder):
            raise Failure(f"the upgrade ({users}) into {MOVED_FOLDER} left the earlier "
                          f"version's folder {folder}: {sorted(os.listdir(unix_folder))}")
        # The same folder, spelled otherwise, is the same folder: reinstalled in place.
        setup(current, *extra, *folder_option(MOVED_FOLDER.upper() + "\\"))
        entry = check_installed(users, key, MOVED_FOLDER, shortcut)
        uninstall_without_trace(users, entry, MOVED_FOLDER)
        print(f"{users}: upgraded from {folder} into {MOVED_FOLDER}, the earlier version "
              "taken away from its own folder; reinstalled there as /D= spells it otherwise; "
              "uninstalled without a trace")

    refused_on_folder_page()


class UiaClient:
    """The test's UI Automation client (uia_client.cpp) in the program's prefix: what a Windows
    screen reader reads of the windows, and the events it hears."""

    def __init__(self, desk, exe):
        env = dict(desk.env)
        self.proc = subprocess.Popen([desk.wine_run, desk.prefix, "-", exe], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.answers = queue.Queue()
        self.events = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.subscribed = self._answer()

    def _read(self):
        block = []
        for raw in self.proc.stdout:
            line = raw.decode("utf-8", errors="replace").rstrip("\r\n")
            if line.startswith("event "):
                with self.lock:
                    self.events.append(line[len("event "):])
            elif line == ".":
                self.answers.put(block)
                block = []
            else:
                block.append(line)
        self.answers.put(None)

    def _answer(self, timeout=60):
        try:
            block = self.answers.get(timeout=timeout)
        except queue.Empty:
            raise Failure("the UI Automation client gave no answer") from None
        if block is None:
            raise Failure(f"the UI Automation client ended ({self.proc.poll()})")
        if block and block[0].startswith("error:"):
            raise Failure(f"the UI Automation client: {block[0]}")
        return block

    def ask(self, command, title):
        self.proc.stdin.write(f"{command} {title}\n".encode())
        self.proc.stdin.flush()
        return self._answer()

    def tree(self, title):
        return self.ask("tree", title)

    def focused(self, title):
        return self.ask("focused", title)[0]

    def events_since(self, mark):
        with self.lock:
            return self.events[mark:]

    def mark(self):
        with self.lock:
            return len(self.events)

    def close(self):
        with contextlib.suppress(OSError):
            self.proc.stdin.write(b"quit\n")
            self.proc.stdin.close()
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def notifications(log_path):
    """The texts of the UI Automation notifications the program raised, from Wine's log of its
    calls (Wine records each call and delivers none: its UiaRaiseNotificationEvent is a stub)."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        log = f.read()
    texts = re.findall(r'UiaRaiseNotificationEvent \(.*?L"((?:[^"\\]|\\.)*)"', log)
    # Wine writes a character past ASCII as a backslash and four hex digits, and escapes
    # backslashes and quotes.
    return [re.sub(r"\\([0-9a-fA-F]{4})|\\(.)",
                   lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2), t)
            for t in texts]


# What a screen reader meets in the main window, top to bottom: each input box named by its
# label, the result line (a notification: Custom) named by the result, with its text as a label
# inside. (Its description, what the number is, Wine's client side does not read.)
def main_tree(result):
    return [
        'Window "Тримвель" focused',
        '  Text "Минимальное измеряемое значение"',
        '  Edit "Минимальное измеряемое значение"{}',
        '  Text "Максимальное измеряемое значение"',
        '  Edit "Максимальное измеряемое значение"{}',
        '  Text "Измеренная сила тока (мА)"',
        '  Edit "Измеренная сила тока (мА)"{}',
        '  Button "Рассчитать"{}',
        '  Text "Измеряемый параметр"',
        f'  Custom "{result}"',
        '    Text ""',
        '  Button "Exit"{}',
        '  Text "© Тримвель, 2026"',
    ]


# The warning box: a window (an alert) with its icon, its message, and ОК, which has the focus.
WARNING_TREE = [
    'Window "!" focused',
    '  Image ""',
    '  Text "Пустое поле ввода!"',
    '  Group ""',
    '    Button "ОК" focused',
]
# The author box: a window (an alert) with its two lines and O`K, which has the focus.
AUTHOR_TREE = [
    'Window "Автор:" focused',
    '  Text "Разработчики Тримвеля"',
    '  Text "Успешной работы!"',
    '  Button "O`K" focused',
]

TAB_ORDER = [
    'Edit "Минимальное измеряемое значение"',
    'Edit "Максимальное измеряемое значение"',
    'Edit "Измеренная сила тока (мА)"',
    'Button "Рассчитать"',
    'Button "Exit"',
]


def with_focus(tree, focused):
    """The tree with "focused" on the one control that has the focus."""
    return [line.replace("{}", " focused" if line.strip().replace("{}", "") == focused else "")
            for line in tree]


def expect_tree(client, title, expected):
    got = client.tree(title)
    if got != expected:
        raise Failure(f"a screen reader meets in {title!r}:\n" + "\n".join(got)
                      + "\nexpected:\n" + "\n".join(expected))
    print(f"{title}:\n" + "\n".join(got))


def expect_box(program, client, mark, title, tree, button):
    """A box that has opened: what a screen reader meets in it, the focus on its button, and the
    focus heard coming there (Wine raises no window-opened event for it)."""
    program.wait_window(title)
    expect_tree(client, title, tree)
    focused = client.focused(title)
    if focused != f"{button} focused":
        raise Failure(f"in {title!r} the focus is on {focused}, expected {button}")
    desktop.wait_for(
        lambda: f"focus {button} focused" in client.events_since(mark),
        lambda: f"the focus heard coming to {button} (heard {client.events_since(mark)})")
    print(f"heard: {client.events_since(mark)}")


def scenario_screenreader(desk, folder, client_exe):
    """What a Windows screen reader meets, read through UI Automation by a client of the test's
    own: the windows' controls and names, the focus moving in tab order, each result on the
    result line and announced once, the warning box and the author box with their buttons
    focused."""
    program = desk.start_program(os.path.join(folder, "trimvel.exe"),
                                 env={"WINEDEBUG": "fixme+uiautomation"})
    client = UiaClient(desk, client_exe)
    try:
        print(f"the client is {client.subscribed[0]}")
        expect_tree(client, MAIN_TITLE, with_focus(main_tree(""), TAB_ORDER[0]))

        # Tab goes round the window's focus stops in order, and each stop is heard as it comes
        # (the click first gives the window the keyboard of the desktop).
        program.click("minimum")
        for step in range(len(TAB_ORDER)):
            mark = client.mark()
            program.press("Tab")
            expected = TAB_ORDER[(step + 1) % len(TAB_ORDER)]
            desktop.wait_for(lambda: client.focused(MAIN_TITLE) == f"{expected} focused",
                             lambda: f"the focus on {expected} after Tab (a screen reader "
                             f"finds it on {client.focused(MAIN_TITLE)}, heard "
                             f"{client.events_since(mark)})")
            heard = desktop.wait_for(
                lambda: [e for e in client.events_since(mark) if e.startswith("focus ")],
                f"a focus event after Tab to {expected}")
            if not heard[-1].startswith(f"focus {expected}"):
                raise Failure(f"after Tab to {expected} a screen reader heard {heard}")
        print("Tab order heard: " + " → ".join(TAB_ORDER))

        # Each result: the result line's name, and one announcement of it.
        announced = []
        for (minimum, maximum, current), result in ((("0", "100", "12"), "50"),
                                                    (("-50", "150", "12.5"), "56.25")):
            program.calculate(minimum, maximum, current)
            announced.append(f"{result} Измеряемый параметр")
            desktop.wait_for(lambda: notifications(program.proc.log_path) == announced,
                             lambda: f"the announcements {announced}, "
                             f"got {notifications(program.proc.log_path)}")
            expect_tree(client, MAIN_TITLE, with_focus(main_tree(result), TAB_ORDER[3]))
        print(f"announced, one each: {announced}")

        # The warning box: an alert, its message, ОК focused; and nothing announced.
        mark = client.mark()
        program.fill("minimum", "")
        program.click("calculate")
        expect_box(program, client, mark, WARNING_TITLE, WARNING_TREE, 'Button "ОК"')
        program.press("Return")
        program.wait_no_window(WARNING_TITLE)
        if notifications(program.proc.log_path) != announced:
            raise Failure("the warning was announced as a result: "
                          f"{notifications(program.proc.log_path)}")

        mark = client.mark()
        program.press("F1")
        expect_box(program, client, mark, AUTHOR_TITLE, AUTHOR_TREE, 'Button "O`K"')
        program.press("space")
        program.wait_no_window(AUTHOR_TITLE)
    finally:
        client.close()
    program.press("Alt+F4")
    desktop.wait_for(lambda: program.proc.poll() is not None, "the program to end on Alt+F4")


SCENARIOS = {"calculation": scenario_calculation, "installer": scenario_installer,
             "screenreader": scenario_screenreader}


def main():
    if len(sys.argv) < 4 or sys.argv[1].split("@")[0] not in SCENARIOS:
        raise SystemExit(__doc__)
    name, _, how = sys.argv[1].partition("@")
    scale, _, fonts = how.partition(":")
    wine_run, target, extra = sys.argv[2], sys.argv[3], sys.argv[4:]
    desktop.ensure_dbus_session()
    with WineDesktop(wine_run, scale=int(scale or 1), gdi_fonts=fonts == "gdi",
                     changing_fonts=name == "installer") as desk:
        try:
            SCENARIOS[name](desk, target, *extra)
        except Failure as failure:
            with contextlib.suppress(Failure):
                desk.screenshot(os.path.join(os.getcwd(), f"wine-{name}-failure.png"))
            for program in desk.programs:
                print(f"the program's output:\n{program.log()}")
            raise SystemExit(f"FAIL: {failure}")
    print("PASS")


main()

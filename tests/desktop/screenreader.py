# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""The real Orca screen reader on a private desktop, and what it says and shows in braille, read
from its debug log.

Orca speaks through speech-dispatcher and espeak-ng into ALSA's null device, so nothing is heard
and no sound server is needed. It writes braille to brltty's virtual display, a 40-cell line
that brltty draws in an X window on the same desktop. Orca's debug log has a "SPEECH OUTPUT"
line for everything it says and a "BRAILLE LINE" line for every braille line it shows. Orca
writes the log through a Python file, which writes to a plain file in chunks of several
kilobytes. Here the log goes to a pseudo-terminal instead, which Python writes line by line,
and a thread reads each line as it comes, so a step can wait for its own speech and braille.

The screen-reader scenario, at the end, goes through the program with Orca step by step.
"""

import contextlib
import gettext
import json
import os
import pty
import re
import shutil
import socket
import subprocess
import threading
import time
import tty

from basics import expect_clean_exit, require_locale
from desktop import (AUTHOR_OK, AUTHOR_TITLE, CALCULATE, CURRENT_BOX, EXIT, MAIN_TITLE, MAX_BOX,
                     MIN_BOX, RESULT, STEP_TIMEOUT, WARNING_OK, WARNING_TITLE, Failure, states,
                     wait_for)
from keyboard import Keyboard

# Orca's first words once it is listening to the accessibility bus, in its own language.
READY = "Screen reader on."


def orca_text(message, locale):
    """One of Orca's own messages as Orca words it in `locale` ("ru_RU.UTF-8"), from its own
    catalogue."""
    if not locale:
        return message
    language = locale.split(".")[0]
    return gettext.translation("orca", localedir="/usr/share/locale", languages=[language],
                               fallback=True).gettext(message)
# How long Orca must stay silent before a step's speech counts as complete.
QUIET = 1.2

# The voice after an utterance is a dict, or a list of dicts for a message in a voice of its own
# (flat review's lines); Orca 51 breaks a long one over the lines that follow.
_SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\[?\{.*)?$")
_BRAILLE_LINE = re.compile(r"BRAILLE LINE:\s+'(.*)'\s*$")

# Orca's key for "present last notification", which Orca leaves unbound: Insert+F10 (Orca 51
# binds Insert+F12 to caret navigation everywhere, 43 and 48 in web pages alone).
LAST_NOTIFICATION_KEYS = "Insert+F10"
_ORCA_MODIFIER = 1 << 8
_LAST_NOTIFICATION_BINDING = [["F10", str(_ORCA_MODIFIER), str(_ORCA_MODIFIER), "1"]]
# Orca's settings as a deafblind user keeps them: braille on, and the command above bound, by
# the command's name in Orca 43 and in Orca 48 (each ignores the other's).
USER_SETTINGS = {
    "general": {"enableBraille": True},
    "profiles": {"default": {
        "profile": ["Default", "default"],
        "keybindings": {"repeatLastNotificationMessageHandler": _LAST_NOTIFICATION_BINDING,
                        "present_last_notification": _LAST_NOTIFICATION_BINDING},
    }},
    "pronunciations": {},
    "keybindings": {},
}
# Orca 51 reads no such file: it keeps its settings in GSettings (braille on by default), here
# in the key file of GLib's keyfile backend, the command bound by its name as in Orca 48.
GSETTINGS_KEYFILE = ("[org/gnome/orca/default/keybindings]\n"
                     f"entries={{'present_last_notification': {_LAST_NOTIFICATION_BINDING!r}}}\n")


class Wording:
    """What Orca says and shows in its own words, which differ between its versions and its
    languages: the role words, whether a focused button's braille line starts with its window
    ("Тримвель frame Рассчитать push button" in Orca 43 and 51, "Рассчитать button" in Orca 48,
    whose settings lack the braille context it asks for), and whether an alert's braille shows
    its description (from Orca 48 on)."""

    def __init__(self, button, text, notification, frame, alert, window_on_braille_line,
                 alert_description):
        self.button_role = button
        self.text = text
        self.notification = notification
        self.frame = frame
        self.alert = alert
        self.window_on_braille_line = window_on_braille_line
        self.alert_description = alert_description

    def button(self, name):
        """A button as spoken."""
        return f"{name} {self.button_role}"

    def button_braille(self, name, window):
        """The braille line of a focused button in a window ("Тримвель frame")."""
        line = self.button(name)
        return f"{window} {line}" if self.window_on_braille_line else line


# By Orca's major version, the releases' own (Debian 12's 43, Debian 13's 48, testing's 51),
# and Orca's language; no other.
WORDINGS = {
    (43, "C"): Wording("push button", "text", "notification", "frame", "alert", True, False),
    (48, "C"): Wording("button", "text", "notification", "frame", "alert", False, True),
    (51, "C"): Wording("button", "text", "notification", "frame", "alert", True, True),
    (43, "ru"): Wording("нажимаемая кнопка", "текст", "уведомление", "рамка", "тревога", True,
                        False),
    (48, "ru"): Wording("кнопка", "текст", "уведомление", "рамка", "тревога", False, True),
    (51, "ru"): Wording("кнопка", "текст", "уведомление", "рамка", "тревога", True, True),
}


class Whole(str):
    """An expected phrase that must be a whole utterance or braille line, not a part of one."""
# The width of brltty's virtual display.
BRAILLE_CELLS = 40

# speech-dispatcher's default output tries PulseAudio first, which is not running here, and
# that can leave Orca hanging after its second sentence: ALSA alone, into the null device.
SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "/etc/speech-dispatcher/modules/espeak-ng.conf"
DefaultModule espeak-ng
"""
ASOUNDRC = "pcm.!default { type null }\n"


def normalized(utterance):
    """An utterance without the blank and the full stop that Orca adds for a pause."""
    text = utterance.strip()
    return text[:-1] if text.endswith(".") and not text.endswith("..") else text


def _phrase_pattern(phrase):
    # A phrase counts as said when it stands as words of its own: "50" is not said by "150" or
    # by "50,5".
    return re.compile(r"(?<![\w.,])" + re.escape(phrase) + r"(?!\w|[.,]\w)")


def find_in_order(utterances, phrases):
    """The phrases that were not said, in order, within the utterances (several phrases may
    share one utterance; a Whole phrase is an utterance of its own)."""
    text = " | ".join(normalized(u) for u in utterances)
    position, missing = 0, []
    for phrase in phrases:
        pattern = (re.compile(r"(?:^|(?<= \| ))" + re.escape(normalized(phrase)) + r"(?= \| |$)")
                   if isinstance(phrase, Whole) else _phrase_pattern(phrase))
        match = pattern.search(text, position)
        if match:
            position = match.end()
        else:
            missing.append(phrase)
    return missing


def count_said(utterances, phrase):
    pattern = _phrase_pattern(phrase)
    return sum(len(pattern.findall(normalized(u))) for u in utterances)


class Orca:
    """Orca and its speech-dispatcher on a Desktop, started before the program as on a blind
    user's desktop; use it as a context manager."""

    def __init__(self, desktop, locale=None):
        self.desktop = desktop
        self.locale = locale  # Orca's own, for its words and voice; the desktop's by default
        self._lines = []  # (monotonic time, line) as the log gave them
        self._lock = threading.Lock()
        self._pty = None
        self._proc = None
        self._helpers = []  # its speech-dispatcher and brltty
        # Each Orca on a desktop has logs and sockets of its own: "", then "-2", "-3"...
        count = getattr(desktop, "screen_readers", 0) + 1
        desktop.screen_readers = count
        self._tag = "" if count == 1 else f"-{count}"
        self.steps = []  # (what, utterances, braille lines, problem or None)
        self.version = None  # Orca's major version
        self.wording = None  # its Wording

    # --- start and stop ------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, *exc):
        if exc_type is not None or any(problem for *_, problem in self.steps):
            # Orca's whole log, for what it made of the events around a failed step.
            name = "-".join(filter(None, ("orca-debug", self.locale)))
            kept = os.path.abspath(f"desktop-screen-reader-{name}.log")
            with contextlib.suppress(OSError):
                # The desktop's folder may be on another file system (a root's own /tmp).
                shutil.move(os.path.join(self.desktop.dir, "orca-debug.log"), kept)
                print(f"Orca's debug log: {kept}", flush=True)
        self.close()

    def _start(self):
        desk = self.desktop
        home = os.path.join(desk.dir, "reader-home")
        config = os.path.join(home, ".config")
        speechd_config = os.path.join(config, "speech-dispatcher")
        prefs = os.path.join(home, ".local/share/orca")
        for folder in (speechd_config, prefs):
            os.makedirs(folder, exist_ok=True)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write(ASOUNDRC)
        with open(os.path.join(speechd_config, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(USER_SETTINGS, f, indent=4)
        env = dict(desk.env, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        if self.locale:
            env.update(LANG=self.locale, LC_ALL=self.locale)

        # Started here rather than spawned by Orca's speech client, so that it reads this
        # configuration, writes its log here and ends with the desktop.
        socket_path = os.path.join(desk.env["XDG_RUNTIME_DIR"], "speech-dispatcher",
                                   f"speechd{self._tag}.sock")
        os.makedirs(os.path.dirname(socket_path), exist_ok=True)
        speechd_log = os.path.join(desk.dir, f"speechd-log{self._tag}")
        os.makedirs(speechd_log, exist_ok=True)
        speechd = desk.spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                              "--communication-method", "unix_socket",
                              "--socket-path", socket_path, "--config-dir", speechd_config,
                              "--log-dir", speechd_log, "--log-level", "4"],
                             env=env, log_name=f"speech-dispatcher{self._tag}.log")
        self._helpers.append(speechd)
        wait_for(lambda: self._accepts(socket_path, speechd),
                 lambda: "speech-dispatcher to listen; its log:\n" + desk.log_tail(
                     f"speech-dispatcher{self._tag}.log"))
        env["SPEECHD_ADDRESS"] = "unix_socket:" + socket_path
        env["BRLAPI_HOST"] = self._start_braille_display()

        # Orca refuses to start while any other Orca of this user runs, found with pgrep: the
        # user's own screen reader, or another test's on its own desktop. Each has its own
        # display and accessibility bus, so this one looks only in its own session.
        shims = os.path.join(desk.dir, "reader-bin")
        os.makedirs(shims, exist_ok=True)
        pgrep = os.path.join(shims, "pgrep")
        with open(pgrep, "w") as f:
            f.write('#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n')
        os.chmod(pgrep, 0o755)
        env["PATH"] = shims + os.pathsep + env.get("PATH", "/usr/bin:/bin")

        # "43.1" from Orca 43, "Orca version 48.1, AT-SPI2 version: 2.56.2" from Orca 48 and 51.
        answer = subprocess.run(["orca", "--version"], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=STEP_TIMEOUT).stdout
        found = re.search(r"(\d+)\.\d+", answer)
        self.version = int(found.group(1)) if found else None
        language = (self.locale or "C").split("_")[0].split(".")[0]
        if (self.version, language) not in WORDINGS:
            raise Failure(f"Orca {answer.strip()!r} in {language!r}: its wording is not known "
                          f"here (known: {', '.join(f'Orca {v} in {l!r}' for v, l in WORDINGS)})")
        self.wording = WORDINGS[self.version, language]
        if self.version >= 51:
            keyfile = os.path.join(config, "glib-2.0", "settings", "keyfile")
            os.makedirs(os.path.dirname(keyfile), exist_ok=True)
            with open(keyfile, "w") as f:
                f.write(GSETTINGS_KEYFILE)
            env["GSETTINGS_BACKEND"] = "keyfile"

        master, slave = pty.openpty()
        tty.setraw(slave)  # no line-ending translation
        self._pty = (master, slave)
        threading.Thread(target=self._read_log, args=(master,), daemon=True).start()
        # Orca 51 has no --user-prefs: its folder is always the one under XDG_DATA_HOME.
        prefs_option = ["--user-prefs", prefs] if self.version < 51 else []
        self._proc = desk.spawn(["orca", "--debug-file", os.ttyname(slave), *prefs_option],
                                env=env, log_name=f"orca{self._tag}.log")
        ready = orca_text(READY, self.locale)
        wait_for(lambda: self._check_alive() or ready in self.said_since(0),
                 lambda: f"Orca to say {ready!r}; it said {self.said_since(0)}; its output:\n"
                         + desk.log_tail(f"orca{self._tag}.log"), timeout=STEP_TIMEOUT * 2)
        # Orca logs its braille lines whether or not it reached a display; these are to be
        # the ones it wrote to brltty's.
        # "(40,1)" from Orca 43 and 48, "(40, 1)" from Orca 51.
        size = re.compile(rf"BRAILLE: Display size: \({BRAILLE_CELLS}, ?1\)")
        wait_for(lambda: self._check_alive() or any(size.search(line) for line in self._log()),
                 lambda: f"Orca to use brltty's {BRAILLE_CELLS}-cell display; its braille "
                         "log:\n" + "\n".join(line for line in self._log()
                                               if "BRAILLE:" in line)[-3000:])

    def _start_braille_display(self):
        """Starts brltty with its X window display and returns the BrlAPI host it listens
        on: the desktop's own display number, so that each desktop has a brltty of its own."""
        desk = self.desktop
        host = desk.display
        folder = os.path.join(desk.dir, f"brltty{self._tag}")
        os.makedirs(folder, exist_ok=True)
        # No screen driver (Orca alone writes to the display), no speech of its own, no
        # system configuration, and every file it writes in its own folder.
        brltty = desk.spawn(["brltty", "--no-daemon", "--standard-error", "--log-level=info",
                             "--braille-driver=xw",
                             f"--braille-parameters=columns={BRAILLE_CELLS}",
                             "--screen-driver=no", "--speech-driver=no",
                             f"--api-parameters=auth=none,host={host}",
                             "--configuration-file=/dev/null",
                             "--preferences-file=" + os.path.join(folder, "preferences"),
                             "--writable-directory=" + folder,
                             "--updatable-directory=" + folder,
                             "--pid-file=" + os.path.join(folder, "pid")],
                            log_name=f"brltty{self._tag}.log")
        self._helpers.append(brltty)

        def listening():
            if brltty.poll() is not None:
                raise Failure(f"brltty ended with status {brltty.returncode}; its log:\n"
                              + desk.log_tail(f"brltty{self._tag}.log"))
            with open(brltty.log_path, errors="replace") as f:
                log = f.read()
            if "error while creating socket" in log:
                raise Failure(f"brltty could not listen as BrlAPI host {host} (another brltty "
                              "there?); its log:\n" + desk.log_tail(f"brltty{self._tag}.log"))
            return "Braille Display Dimensions" in log and "BrlAPI Server" in log

        wait_for(listening, lambda: "brltty to show its braille display; its log:\n"
                                    + desk.log_tail(f"brltty{self._tag}.log"))
        return host

    @staticmethod
    def _accepts(path, proc):
        if proc.poll() is not None:
            raise Failure(f"speech-dispatcher ended with status {proc.returncode}")
        with contextlib.closing(socket.socket(socket.AF_UNIX)) as probe:
            try:
                probe.connect(path)
                return True
            except OSError:
                return False

    def _check_alive(self):
        if self._proc.poll() is not None:
            raise Failure(f"Orca ended with status {self._proc.returncode}; its output:\n"
                          + self.desktop.log_tail(f"orca{self._tag}.log"))
        return False

    def _read_log(self, master):
        pending = b""
        with open(os.path.join(self.desktop.dir, "orca-debug.log"), "ab") as copy:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                copy.write(chunk)
                *lines, pending = (pending + chunk).split(b"\n")
                now = time.monotonic()
                with self._lock:
                    self._lines.extend((now, line.decode(errors="replace")) for line in lines)

    def close(self):
        # Orca first, then what it speaks and writes braille through, so that another Orca
        # can start on the same desktop with its own.
        for proc in [self._proc, *reversed(self._helpers)]:
            if proc is not None:
                self.desktop.stop(proc)
        self._proc, self._helpers = None, []
        if self._pty is not None:
            for fd in self._pty:
                with contextlib.suppress(OSError):
                    os.close(fd)
            self._pty = None

    # --- what Orca says --------------------------------------------------------------------

    def mark(self):
        with self._lock:
            return len(self._lines)

    def _log(self, mark=0):
        with self._lock:
            return [line for _, line in self._lines[mark:]]

    def _speech_since(self, mark):
        with self._lock:
            lines = self._lines[mark:]
        return [(when, m.group(1)) for when, line in lines
                if (m := _SPEECH_LINE.search(line))]

    def braille_since(self, mark):
        """The braille lines Orca has shown since `mark`, in order."""
        return [m.group(1) for line in self._log(mark) if (m := _BRAILLE_LINE.search(line))]

    def said_since(self, mark):
        return [utterance for _, utterance in self._speech_since(mark)]

    def step(self, what, action, expected=(), checks=(), braille=(), timeout=STEP_TIMEOUT):
        """Does `action` and gathers what Orca says and shows in braille about it: waits until
        every expected phrase has been said, in order, and every phrase of `braille` shown on
        a braille line, in order, and then for a pause in speech, so that late speech is not
        credited to the next step. Each of `checks`, given the utterances, may name a problem.
        Records the step with its problems; returns its utterances."""
        if not expected and not braille:
            raise Failure(f"the step {what!r} expects no speech and no braille line, "
                          "so nothing Orca does could fail it")
        mark = self.mark()
        started = time.monotonic()
        action()
        deadline = started + timeout
        while True:
            self._check_alive()
            speech = self._speech_since(mark)
            utterances = [u for _, u in speech]
            lines = self.braille_since(mark)
            last = speech[-1][0] if speech else started
            complete = not find_in_order(utterances, expected) and not find_in_order(
                lines, braille)
            now = time.monotonic()
            if complete and now - max(last, started) >= QUIET:
                break
            if now > deadline:
                break
            time.sleep(0.05)
        missing = find_in_order(utterances, expected)
        unshown = find_in_order(lines, braille)
        problems = [f"Orca did not say {missing}" if missing else None,
                    f"Orca showed no braille line with {unshown}" if unshown else None,
                    *(check(utterances) for check in checks)]
        problem = "; ".join(filter(None, problems)) or None
        self.steps.append((what, utterances, lines, problem))
        print(f"[{what}] Orca says: {utterances}; braille: {lines}"
              + (f"  <-- {problem}" if problem else ""), flush=True)
        return utterances

    def verdict(self):
        """Fails with every step whose speech was not as expected."""
        verdict(self)


def verdict(*readers):
    """Fails with every step of these Orcas whose speech was not as expected."""
    steps = [step for reader in readers for step in reader.steps]
    faults = [f"{what}: {problem}; Orca said {utterances} and showed {lines}"
              for what, utterances, lines, problem in steps if problem]
    if faults:
        raise Failure(f"{len(faults)} of {len(steps)} steps were not spoken as "
                      "expected:\n  " + "\n  ".join(faults))


# --- the scenario ----------------------------------------------------------------------------

def scenario_screen_reader(desk, program):
    """Orca, started before the program as a blind user's desktop starts it, switches Qt's
    accessibility on; what it says and shows on the braille display at each step is read from
    its debug log, in its own version's words. The start, a Tab round, a click into a box, a
    result by Space and by a click, each result on the braille line and again on Orca's "present
    last notification", a warning said once and its message on the braille line where the version
    brailles an alert's description, the author box with its texts, and each window's
    title by Orca's own command (Insert+KP_Enter); then, with Orca and the program in
    ru_RU.UTF-8, the start, a result, the result again by flat review, and the author box.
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

    def press_physical(chord):
        """Presses a chord as a keyboard does (XTEST keycodes): Orca 51 hears xdotool's
        Insert+F10 with an Alt press between the two, and takes that for another chord."""
        def action():
            keyboard = Keyboard(desk)
            try:
                keyboard.press(chord)
            finally:
                keyboard.close()
        return action

    def then(*actions):
        return lambda: [action() for action in actions]

    def fill(minimum, maximum, current, click_first=False):
        """Types into the three boxes from the first, which has the focus or is clicked into
        first, with Tab between them, a step each that waits for the box and its text on the
        braille line: Orca 48 passes over a typed text whose box has lost the focus before Orca
        gets to the change."""
        # Orca 43 takes in the focus that a click moves without presenting it unless it handles
        # the click before the focus moves, which is a race: a click counts by the typing after.
        # Each box is empty when Tab reaches it: Orca 43 can drop the focus announcement of a
        # box whose select-all on Tab reaches it first.
        click = (lambda: apps[-1].focus_box(MIN_BOX)) if click_first else None
        for box, text, reach, how in ((MIN_BOX, minimum, click, "a click and " if click else ""),
                                      (MAX_BOX, maximum, press("Tab"), ""),
                                      (CURRENT_BOX, current, press("Tab"), "")):
            orca().step(f"{how}typing {text} into {box}",
                        lambda reach=reach, text=text: [reach() if reach else None,
                                                        desk.type(text)],
                        braille=[box_braille(box, text)])

    def focus_stays_on_calculate(utterances):
        if "focused" not in states(apps[-1].button(CALCULATE)):
            return f"the focus left {CALCULATE!r}"
        return None

    def said_once(phrase):
        def check(utterances):
            count = count_said(utterances, phrase)
            return None if count == 1 else f"{phrase!r} was said {count} times"
        return check

    def not_said(phrase):
        def check(utterances):
            count = count_said(utterances, phrase)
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

    def warning_braille(text):
        """A warning's braille lines as it opens: the alert, with its message where the version
        brailles an alert's description, then ОК within the alert. Orca gathers the context of
        the focus from the focus outwards and turns the pieces round, so that the alert's
        description comes before its name there."""
        words = orca().wording
        alert = f"{WARNING_TITLE} {words.alert}"
        if not words.alert_description:
            return [button_braille(WARNING_OK, alert)]
        return [f"{alert} {text}", button_braille(WARNING_OK, f"{text} {alert}")]

    def box_spoken(box):
        return f"{box} {orca().wording.text}"

    def result_steps(what, action, result, checks=()):
        """A calculation that shows `result`: spoken once as a notification with what the
        number is, shown as the braille line "50 Измеряемый параметр", and kept so in Orca's
        notification history."""
        line = f"{result} {RESULT}"
        orca().step(what, action, [orca().wording.notification, result, RESULT],
                    [said_once(result), said_once(RESULT), *checks],
                    braille=[Whole(line)])
        # Orca 48 adds how long ago it came ("… 1 second ago").
        orca().step(f"present last notification: {result}",
                    press_physical(LAST_NOTIFICATION_KEYS), [line],
                    [said_once(result), said_once(RESULT)], braille=[line])

    def author_box_steps():
        alert = orca().wording.alert
        orca().step("F1", press("F1"), [AUTHOR_TITLE, "Успешной работы!",
                                        "Разработчики Тримвеля", button(AUTHOR_OK)],
                    braille=[button_braille(AUTHOR_OK, f"{AUTHOR_TITLE} {alert}")])

    with Orca(desk) as reader:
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
        fill("0", "100", "12", click_first=True)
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
                    braille=warning_braille(message))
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
    with Orca(desk, locale="ru_RU.UTF-8") as reader:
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
    verdict(*readers)

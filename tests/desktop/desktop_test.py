#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program on a real X server from outside, as a user does.

Starts Xvfb (and, with --window-manager openbox, openbox) itself, runs the program on the xcb
platform, and works it only with xdotool (mouse clicks on the menu bar and its entries, keys),
xclip (the clipboard) and xprop/xwininfo (window geometry and hints). Every wait polls and is
bounded. Usage: desktop_test.py PROGRAM [--window-manager openbox]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 1024)
TITLE = "Velmora 1.3"
SEPARATOR = None
# What the clipboard holds until a copy replaces it.
UNREAD = "\x01unread"
# The menus as the window builds them, entries and separators in order.
MENUS = {
    "Файло": ["Сохранить набор...", "Открыть набор...", SEPARATOR, "Выход"],
    "Правка": ["Вырезать", "Копировать", SEPARATOR, "Вставить", SEPARATOR, "Выбрать все",
               SEPARATOR],
    "Текст": ["Простой набор", SEPARATOR, "Подстановка", SEPARATOR, "Убрать коды 0-31",
              "Убрать коды 0-31 кроме 09/10/13", SEPARATOR, "qwerty/яверты", "QWERTY/ЯВЕРТЫ",
              SEPARATOR, "Разбить длиной N..."],
    "Подбор": ["Подобрать таблицу..."],
}
# Where each menu's title starts on the menu bar, from the window's left edge, under the
# default fonts of this machine's Qt; the popup that opens below a title starts there too,
# which the test checks before it relies on them.
TITLE_LEFT = {"Файло": 6, "Правка": 61, "Текст": 121, "Подбор": 171}
# Points inside the controls, relative to the area below the menu bar.
INPUT_AREA = (250, 170)
OUTPUT_AREA = (750, 170)
CELL_65 = (8 + 30 * 1 + 10, 380 + 24 * 2 + 10)
SUBSTITUTION_FIELD = (480, 600)
EMPTY_STRIP = (250, 360)
# _MOTIF_WM_HINTS bits that would ask for minimise or maximise buttons.
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x1, 0x8, 0x10
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x1, 0x20, 0x40


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=15.0, step=0.03):
    """Polls probe() until it returns something true; fails naming `what` after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(step)


class Session:
    """An X server of its own, an optional window manager and the program."""

    def __init__(self, program, window_manager):
        self.work = tempfile.TemporaryDirectory()
        self.processes = []
        self.logs = []
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        try:
            self.start_xvfb()
            if window_manager == "openbox":
                self.start_openbox()
            self.app = self.spawn([program], "app.log", {"QT_QPA_PLATFORM": "xcb"})
            self.window = wait_for(f"a window titled {TITLE!r}",
                                   lambda: self.find_window(TITLE))
        except BaseException:
            print(self.log("app.log"))
            self.stop()
            raise

    def spawn(self, command, log, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        output = open(os.path.join(self.work.name, log), "w")
        self.logs.append(output)
        process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, env=env)
        self.processes.append(process)
        return process

    def log(self, name):
        try:
            with open(os.path.join(self.work.name, name)) as file:
                return file.read()
        except OSError:
            return ""

    def start_xvfb(self):
        read, write = os.pipe()
        width, height = SCREEN
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        # The server writes its display number once it accepts clients.
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"

    def start_openbox(self):
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        # openbox announces itself on the root window once it manages the screen.
        wait_for("openbox to manage the screen",
                 lambda: "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        for output in self.logs:
            output.close()
        self.work.cleanup()

    # X tools

    def x(self, command, check=False, input_text=None):
        try:
            result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                    input=input_text, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)} did not finish")
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def find_window(self, name):
        found = self.x(["xdotool", "search", "--onlyvisible", "--name",
                        "^" + re.escape(name) + "$"]).split()
        return found[0] if found else None

    def geometry(self, window):
        """The client's (x, y, width, height) on the screen, or None once it is gone."""
        info = self.x(["xwininfo", "-id", window])
        values = [re.search(pattern + r":\s+(-?\d+)", info) for pattern in
                  ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        if not all(values) or "IsViewable" not in info:
            return None
        return tuple(int(value.group(1)) for value in values)

    def cardinals(self, window, name):
        """The numbers of the window's property `name`; empty when it has none."""
        text = self.x(["xprop", "-id", window, name])
        if "=" not in text:
            return []
        return [int(value, 0) for value in re.findall(r"0x[0-9a-f]+|\b\d+\b", text.split("=")[1])]

    def frame(self, window):
        """The outer frame (x, y, width, height): the client and the window manager's border."""
        x, y, width, height = self.geometry(window)
        extents = self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        left, right, top, bottom = extents
        return x - left, y - top, width + left + right, height + top + bottom

    def popups(self):
        """The program's visible override-redirect windows: its open menus."""
        found = []
        for window in self.x(["xdotool", "search", "--onlyvisible", "--pid",
                              str(self.app.pid)]).split():
            info = self.x(["xwininfo", "-id", window])
            if "Override Redirect State: yes" in info and "IsViewable" in info:
                geometry = self.geometry(window)
                if geometry:
                    found.append(geometry)
        return found

    def click(self, x, y):
        self.x(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def key(self, *keys):
        self.x(["xdotool", "key", "--delay", "30", *keys], check=True)

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "30", text], check=True)

    def set_clipboard(self, text, timeout=5.0):
        # xclip stays in the background serving the text until another client takes it.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=self.env, input=text,
                       text=True, check=True, timeout=10, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        wait_for(f"the clipboard to hold {text[:20]!r}", lambda: self.clipboard() == text,
                 timeout=timeout)

    def clipboard(self):
        return self.x(["xclip", "-o", "-selection", "clipboard"])

    def alive(self):
        return self.app.poll() is None


class Window:
    """The program's main window, driven by the mouse on its menus and by keys."""

    def __init__(self, session):
        self.s = session
        self.client = session.geometry(session.window)
        self.measure_menus()

    def at(self, point):
        """The screen position of a point given below the menu bar."""
        return self.client[0] + point[0], self.client[1] + self.bar_height + point[1]

    def click_at(self, point):
        self.s.click(*self.at(point))

    def open_menu(self, title):
        x, y = self.client[:2]
        self.s.click(x + TITLE_LEFT[title] + 12, y + 8)
        popup = wait_for(f"the menu {title!r} to open", self.s.popups)
        if len(popup) != 1:
            raise Failure(f"{len(popup)} menus are open after a click on {title!r}")
        return popup[0]

    def wait_menus_closed(self):
        wait_for("the menu to close", lambda: not self.s.popups())

    def measure_menus(self):
        """Solves the menus' row height, separator height and margin from the three popups."""
        sizes = {}
        x, y = self.client[:2]
        for title in MENUS:
            popup = self.open_menu(title)
            self.s.key("Escape")
            self.wait_menus_closed()
            if popup[0] - x != TITLE_LEFT[title]:
                raise Failure(f"the menu {title!r} opens at x {popup[0] - x}, not at "
                              f"{TITLE_LEFT[title]}: the menu bar's fonts differ")
            sizes[title] = popup[3]
            self.bar_height = popup[1] - y
        # Height = 2 margin + rows * row + separators * separator, for each menu.
        equations = [[2, len([e for e in entries if e]), entries.count(SEPARATOR), sizes[title]]
                     for title, entries in MENUS.items()]
        margin, row, separator = solve(equations)
        if row < 10 or separator < 0 or margin < 0:
            raise Failure(f"menu heights {sizes} fit no row layout")
        self.row, self.separator, self.margin = row, separator, margin

    def choose(self, title, entry):
        popup = self.open_menu(title)
        offset = self.margin
        for item in MENUS[title]:
            if item == entry:
                break
            offset += self.separator if item is SEPARATOR else self.row
        else:
            raise Failure(f"no entry {entry!r} in {title!r}")
        self.s.click(popup[0] + popup[2] // 2, int(popup[1] + offset + self.row / 2))
        self.wait_menus_closed()

    def read(self, point):
        """The text of the control at `point`: focuses it and copies it whole."""
        self.click_at(point)
        return self.copy_focused()

    def copy_selection(self):
        """What Ctrl+C copies from the focused control: nothing without a selection."""
        self.s.set_clipboard(UNREAD)
        self.s.key("ctrl+c")
        # Without a selection the clipboard keeps what it had. The program handles input in
        # order: once a menu opened after the key is open, it has copied.
        self.open_menu("Правка")
        self.s.key("Escape")
        self.wait_menus_closed()
        text = self.s.clipboard()
        return "" if text == UNREAD else text

    def copy_focused(self):
        """The whole text of the focused control; the caret goes back to its end."""
        self.s.key("ctrl+a")
        text = self.copy_selection()
        self.s.key("ctrl+End", "End")
        return text


def solve(rows):
    """Solves three linear equations given as rows [a, b, c, value] by elimination."""
    rows = [list(map(float, row)) for row in rows]
    for column in range(3):
        pivot = max(range(column, 3), key=lambda r: abs(rows[r][column]))
        rows[column], rows[pivot] = rows[pivot], rows[column]
        if abs(rows[column][column]) < 1e-9:
            raise Failure("the menus' heights do not determine their rows")
        for other in range(3):
            if other != column:
                factor = rows[other][column] / rows[column][column]
                rows[other] = [a - factor * b for a, b in zip(rows[other], rows[column])]
    return [rows[i][3] / rows[i][i] for i in range(3)]


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_text(window, point, expected, what):
    # The program serves the copy once it has handled the keys: wait until it is the new one.
    deadline = time.monotonic() + 5
    while True:
        text = window.read(point)
        if text == expected or time.monotonic() > deadline:
            break
    check(text == expected, f"{what}: holds {text!r}, expected {expected!r}")


def check_centred(session, window, what):
    def centred():
        x, y, width, height = session.frame(window)
        expected = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
        return (x, y) == expected and (x, y)
    try:
        wait_for(f"{what} to be centred", centred, timeout=10)
    except Failure:
        raise Failure(f"{what}: frame at {session.frame(window)}, not centred on {SCREEN}")


def check_hints(session, window, what):
    hints = session.cardinals(window, "_MOTIF_WM_HINTS")
    check(len(hints) >= 3, f"{what}: no _MOTIF_WM_HINTS")
    flags, functions, decorations = hints[:3]
    check(flags & 1 and not functions & (MWM_FUNC_ALL | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
          f"{what}: _MOTIF_WM_HINTS functions {functions:#x} allow minimise or maximise")
    check(flags & 2 and not decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
          f"{what}: _MOTIF_WM_HINTS decorations {decorations:#x} ask for minimise or maximise")
    actions = session.x(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"]).strip()
    print(f"  {what}: _MOTIF_WM_HINTS {[hex(v) for v in hints]}; {actions}")


# The cases, each on the one running program, in order.

def start_up(s, w):
    check_centred(s, s.window, "the main window")
    check_hints(s, s.window, "the main window")
    x, y, width, height = w.client
    check((width, height) == (1000, 640), f"client size {width}x{height}, not 1000x640")


EDITED_CONTROLS = [("the input area", INPUT_AREA), ("the output area", OUTPUT_AREA),
                   ("cell 65", CELL_65), ("the substitution field", SUBSTITUTION_FIELD)]


def edit_entries(s, w):
    """Every entry of "Правка", chosen with the mouse, acts on the control that has the focus."""
    for what, point in EDITED_CONTROLS:
        w.click_at(point)
        s.set_clipboard("qq")
        w.choose("Правка", "Выбрать все")
        w.choose("Правка", "Вставить")
        check_text(w, point, "qq", f"{what} after Выбрать все and Вставить")
        s.set_clipboard("zz")
        s.key("ctrl+a")
        w.choose("Правка", "Копировать")
        wait_for(f"Копировать in {what} to reach the clipboard", lambda: s.clipboard() == "qq")
        s.set_clipboard("zz")
        s.key("ctrl+a")
        w.choose("Правка", "Вырезать")
        wait_for(f"Вырезать in {what} to reach the clipboard", lambda: s.clipboard() == "qq")
        # The cut emptied the control, and the keys still reach it.
        s.type("k")
        check_text(w, point, "k", f"{what} after Вырезать and a key")


def typing_after_entries(s, w):
    """The control that had the focus keeps it through menus, dialogs and clicks beside it."""
    bar_y = w.client[1] + w.bar_height // 2
    typed = ""

    def type_and_check(text, after):
        nonlocal typed
        s.type(text)
        typed += text
        check_text(w, INPUT_AREA, typed, f"the input area after {after}")

    w.click_at(INPUT_AREA)
    s.key("ctrl+a", "BackSpace")
    type_and_check("ab", "typing")
    w.choose("Текст", "Простой набор")
    type_and_check("x", "Текст, Простой набор")
    # Escape in an open menu closes only the menu.
    w.open_menu("Текст")
    s.key("Escape")
    w.wait_menus_closed()
    check(s.alive(), "Escape in a menu quit the program")
    type_and_check("y", "a menu closed with Escape")
    # A second click on the title closes the menu.
    w.open_menu("Правка")
    s.click(w.client[0] + TITLE_LEFT["Правка"] + 12, w.client[1] + 8)
    w.wait_menus_closed()
    type_and_check("z", "a menu closed by its title")
    s.click(w.client[0] + 600, bar_y)
    type_and_check("w", "a click on the menu bar beside the titles")
    w.click_at(EMPTY_STRIP)
    type_and_check("v", "a click on the empty strip")


def split_dialog_and_message(s, w):
    """The split dialog and its refusal box: centred, whole titles, Escape closes only them."""
    w.click_at(INPUT_AREA)
    before = w.copy_focused()
    w.choose("Текст", "Разбить длиной N...")
    dialog = wait_for("the split dialog", lambda: s.find_window("Введите длину текста"))
    check_centred(s, dialog, "the split dialog")
    check_hints(s, dialog, "the split dialog")
    # A refused length: the dialog closes and the refusal box shows what was typed.
    s.key("ctrl+a")
    s.type("abc")
    s.key("Return")
    box = wait_for("the refusal box", lambda: s.find_window("Ошибка ввода"))
    check(not s.find_window("Введите длину текста"), "the split dialog is still open")
    check_hints(s, box, "the refusal box")
    check_whole_title(s, box, "Ошибка ввода")
    s.key("Return")
    wait_for("Return to close the refusal box", lambda: not s.find_window("Ошибка ввода"))
    s.type("u")
    check_text(w, INPUT_AREA, before + "u", "the input area after the refusal box")
    # Escape cancels the dialog, which is refused the same way; Escape closes the box.
    w.choose("Текст", "Разбить длиной N...")
    wait_for("the split dialog", lambda: s.find_window("Введите длину текста"))
    s.key("Escape")
    wait_for("the refusal box", lambda: s.find_window("Ошибка ввода"))
    s.key("Escape")
    wait_for("Escape to close the refusal box", lambda: not s.find_window("Ошибка ввода"))
    check(s.alive(), "Escape in the split dialog or its refusal box quit the program")
    s.type("t")
    check_text(w, INPUT_AREA, before + "ut", "the input area after a cancelled split dialog")


def escape_closes_only(s, w, title, what, expected):
    """Escape closes the dialog `title` and leaves the program running, the focus back in the
    input area: typing the last letter of `expected` there makes it hold `expected`."""
    s.key("Escape")
    wait_for(f"Escape to close {what}", lambda: not s.find_window(title))
    check(s.alive(), f"Escape in {what} quit the program")
    s.type(expected[-1])
    check_text(w, INPUT_AREA, expected, f"the input area after {what} was cancelled")


def file_dialog(s, w):
    w.click_at(INPUT_AREA)
    before = w.copy_focused()
    w.choose("Файло", "Открыть набор...")
    dialog = wait_for("the open dialog", lambda: s.find_window("Открыть файл"))
    check_hints(s, dialog, "the open dialog")
    escape_closes_only(s, w, "Открыть файл", "the open dialog", before + "s")


def guess_dialog(s, w):
    """The guess dialog: centred like every dialog of the program, Escape closes only it."""
    w.click_at(INPUT_AREA)
    s.type("g")
    before = w.copy_focused()
    w.choose("Подбор", "Подобрать таблицу...")
    dialog = wait_for("the guess dialog", lambda: s.find_window("Подбор таблицы"))
    check_centred(s, dialog, "the guess dialog")
    check_hints(s, dialog, "the guess dialog")
    escape_closes_only(s, w, "Подбор таблицы", "the guess dialog", before + "d")


def oversized_paste_is_refused(s, w):
    """A paste past 64 MiB from the menu: one box "Ошибка" for the bound (its text is checked
    offscreen), and the input area keeps its text."""
    w.click_at(INPUT_AREA)
    before = w.copy_focused()
    s.set_clipboard("p" * (64 * 1024 * 1024 + 1), timeout=60)
    w.choose("Правка", "Вставить")
    wait_for("the bound's box", lambda: s.find_window("Ошибка"), timeout=60)
    s.key("Return")
    wait_for("Return to close the bound's box", lambda: not s.find_window("Ошибка"))
    s.set_clipboard("")
    s.type("m")
    check_text(w, INPUT_AREA, before + "m", "the input area after the refused paste")


def triple_click_selects_a_line(s, w):
    """A triple click selects the one line under the pointer, though short lines share a block."""
    # Qt pairs clicks at one place by their timestamps: a focusing click there less than the
    # double-click interval before would make the triple click two double clicks. Moving the
    # pointer beyond the double-click distance ends any pairing, however slow the machine.
    w.click_at((INPUT_AREA[0], INPUT_AREA[1] - 60))
    s.set_clipboard("".join(f"l{number:02}\n" for number in range(1, 41)))
    s.key("ctrl+a", "ctrl+v")
    x, y = w.at(INPUT_AREA)
    s.x(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "3", "--delay", "80", "1"],
        check=True)
    copied = w.copy_selection()
    check(re.fullmatch(r"l\d\d\n", copied), f"a triple click selected {copied!r}, not one line")


def check_whole_title(s, window, title):
    # A title bar holds the window menu's icon and up to three buttons besides the title; a
    # box narrower than that room plus the title's own width elides it.
    width = s.geometry(window)[2]
    needed = 9 * len(title) + 100
    check(width >= needed, f"the box {title!r} is {width} px wide, its title needs {needed}")


def escape_quits(s, w):
    s.key("Escape")
    try:
        status = s.app.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("Escape did not quit")
    check(status == 0, f"exit status {status}")


CASES = [start_up, edit_entries, typing_after_entries, split_dialog_and_message, file_dialog,
         guess_dialog, oversized_paste_is_refused,
         triple_click_selects_a_line, escape_quits]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--window-manager", choices=["none", "openbox"], default="none")
    args = parser.parse_args()
    started = time.monotonic()
    try:
        session = Session(os.path.abspath(args.program), args.window_manager)
    except Failure as failure:
        print(f"FAIL start: {failure}")
        return 1
    failed = []
    try:
        window = Window(session)
        print(f"menu bar {window.bar_height} px, menu rows {window.row:g} px, separators "
              f"{window.separator:g} px, margin {window.margin:g} px")
        for case in CASES:
            case_started = time.monotonic()
            try:
                case(session, window)
                print(f"PASS {case.__name__} ({time.monotonic() - case_started:.1f} s)")
            except Failure as failure:
                failed.append(case.__name__)
                print(f"FAIL {case.__name__}: {failure}")
                if not session.alive():
                    break
    except Failure as failure:
        failed.append("start")
        print(f"FAIL start: {failure}")
    finally:
        if failed:
            print("program output:\n" + session.log("app.log"))
        session.stop()
    print(f"{'FAILED' if failed else 'passed'} with window manager {args.window_manager} in "
          f"{time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

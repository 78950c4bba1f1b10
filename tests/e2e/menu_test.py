"""The menu as a user meets it: the real `start` on a temporary CD under a private X server,
the real pointer moved with xdotool, frames read from the screen, launches observed through a
recorder program that writes down its arguments and working folder."""

import os
import re
import shutil
import stat
import tempfile
import time
import unittest

import harness

RECORDER = """#!/bin/sh
{ printf '%s' "$(pwd)"; for a in "$@"; do printf '|%s' "$a"; done; printf '\\n'; } >> "$CDSTART_RECORDER_LOG"
"""

START_INI = """[BACK]
back=meldor
[HEADER]
header=Testmen\xfc
[VIEWER]
Viewer=on
[DEMO]
Demo=on
[BUTTONS]
Anzahl=3
[BUTTON1]
Name=Werkzeug starten
Pfad=Tools
Datei=recorder eins "zwei drei"
Hilfstext=Startet das Werkzeug
[ButtON2]
Name=Fehlt
Pfad=Tools
Datei=fehlt.pdf
[ButtON3]
Name=Fragen & Antworten
Datei=http
"""

VIEWER_INI = """[BUTTONS]
Anzahl=2
[BUTTON1]
Name=Betrachter
Pfad=Tool
Datei=recorder
Hilfstext=Installiert den Betrachter
[ButtON2]
Name=Zweites
Pfad=Tool
Datei=recorder
"""

HIGHLIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)


class Cd:
    """A temporary CD folder with the program at its root and a recorder for every launch."""

    def __init__(self, ini=START_INI, viewer=VIEWER_INI, licence=True):
        self.root = tempfile.mkdtemp(prefix="cdstart-e2e-")
        shutil.copy(harness.tool("start"), os.path.join(self.root, "start"))
        self.log = os.path.join(self.root, "launches.log")
        if ini is not None:
            self.write("start.ini", ini)
        if viewer is not None:
            self.write("Viewer/viewer.ini", viewer)
        if licence:
            self.write("lizenz/lizenz.txt", "Lizenz")
        for folder in ("Tools", "Viewer/Tool"):
            self.write(folder + "/recorder", RECORDER, line_end="\n")
            path = os.path.join(self.root, folder, "recorder")
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def write(self, relative, text, line_end="\r\n"):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.replace("\n", line_end).encode("cp1252"))

    def start(self, test, x, *args):
        """The menu of this CD on X server `x`, stopped when `test` ends."""
        prog = harness.Program([os.path.join(self.root, "start"), *args], x, cwd=self.root,
                               env={"CDSTART_RECORDER_LOG": self.log})
        test.addCleanup(prog.stop)
        return prog

    def launches(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def sample_menu(test, x, *args):
    """The menu of a new sample CD on X server `x`; both go when `test` ends."""
    cd = Cd()
    test.addCleanup(cd.remove)
    return cd, cd.start(test, x, *args)


class MenuTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer()
        cls.addClassCleanup(cls.x.stop)

    def start(self, cd, *args):
        return cd.start(self, self.x, *args)

    def new_cd(self, **kw):
        cd = Cd(**kw)
        self.addCleanup(cd.remove)
        return cd

    def main_window(self, prog):
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window's size")
        return win

    def other_window(self, prog, known):
        """A mapped window of the program other than the given ones (a box or a dialog)."""
        ids = harness.wait_for(lambda: [w for w in self.x.windows(pid=prog.pid) if w not in known],
                               what="another window of the program")
        return harness.Window(self.x, ids[0])

    def frame_raised(self, win, left, top, width, height):
        """Whether a raised frame shows: its top edge in the highlight colour and its bottom
        edge in the shadow colour, along ten pixels of each."""
        sx, sy = win.to_screen(left + 1, top)
        top_row = self.x.pixels(sx, sy, 10, 1)[0]
        bottom_row = self.x.pixels(sx, sy + height - 1, 10, 1)[0]
        return all(p == HIGHLIGHT for p in top_row) and all(p == SHADOW for p in bottom_row)

    def wait_frame(self, win, left, top, width, height, what):
        """Waits until a raised frame shows (frame_raised)."""
        harness.wait_for(lambda: self.frame_raised(win, left, top, width, height), what=what)

    def hover(self, win, cx, cy):
        self.x.move(*win.to_screen(cx, cy))

    def close_menu(self, prog, win):
        """Points at the close zone until its frame is raised, clicks, expects exit code 0."""
        self.hover(win, 540, 292)
        self.wait_frame(win, 502, 284, 80, 20, "the close frame")
        win.click(540, 292)
        self.assertEqual(prog.wait_exit(), 0)

    # ---------------------------------------------------------------------------------------
    def test_missing_configuration_box_comes_before_the_window(self):
        cd = self.new_cd(ini=None)
        prog = self.start(cd)
        box = harness.wait_for(lambda: self.x.windows(pid=prog.pid), what="the warning box")
        self.assertEqual(len(box), 1, "only the box is shown")
        first = harness.Window(self.x, box[0])
        self.assertNotEqual(first.geometry()[2], 584)
        self.x.key("Return")
        harness.wait_for(lambda: first.id not in self.x.windows(pid=prog.pid), what="the box to close")
        win = self.main_window(prog)
        self.assertEqual(win.geometry()[3], 422)
        self.close_menu(prog, win)

    def test_an_idle_menu_only_waits_for_its_next_tick(self):
        """While the pointer rests on the window, a tick of the menu's timer costs it one system
        call, the wait for the next tick: no look at the connection, no request to the server."""
        if not shutil.which("strace"):
            self.skipTest("strace is not installed (scripts/setup installs it)")
        if os.environ.get("CDSTART_SANITIZED"):
            # Its own calls besides, and traced its start-up is too slow for the window's wait.
            self.skipTest("the system calls of a tick are the plain build's")
        cd = self.new_cd()
        trace = os.path.join(cd.root, "calls.trace")
        tracer = harness.Program(["strace", "-f", "-ttt", "-qq", "-o", trace, os.path.join(cd.root, "start")],
                                 self.x, cwd=cd.root, env={"CDSTART_RECORDER_LOG": cd.log})
        self.addCleanup(tracer.stop)
        def children():
            with open(f"/proc/{tracer.pid}/task/{tracer.pid}/children") as f:
                return f.read().split()

        # The tracer's children are read at every look: a first one can be gone by the next (seen
        # under load, a process of the tracer's own start), and the menu is the one that shows.
        try:
            ids = harness.wait_for(lambda: [w for c in children() for w in self.x.windows(pid=int(c))],
                                   timeout=30, what="the traced menu's window")
        except harness.WaitTimeout as e:
            with open(trace, errors="replace") as f:
                calls = [line for line in f if " poll(" not in line][-40:]
            # What the menu did besides waiting, so that a window that never came can be told.
            raise harness.WaitTimeout(f"{e}; the tracer's children: {children()}; the menu's last "
                                      f"calls but its waits: {''.join(calls)}") from None
        win = harness.Window(self.x, ids[0])
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window's size")
        self.x.move(*win.to_screen(420, 40))
        time.sleep(1.0)  # the move and the first paints handled
        since = time.time()
        time.sleep(1.5)
        until = time.time()
        tracer.stop()
        calls = []
        with open(trace) as f:
            for line in f:
                m = re.match(r"\d+\s+(\d+\.\d+)\s+(\w+)\(", line)
                if m and since < float(m.group(1)) < until:
                    calls.append(m.group(2))
        self.assertGreaterEqual(calls.count("poll"), 5, calls)
        self.assertEqual(sorted(set(calls) - {"poll", "restart_syscall"}), [], calls)

    def test_hover_click_and_close(self):
        cd = self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        self.assertEqual(win.geometry()[3], 422)
        self.assertEqual(win.prop("WM_NAME"), '"start"')

        # Entry 1 (count "3": rows 91 to 134) raises its 45-pixel frame.
        self.hover(win, 150, 110)
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")
        info = harness.wait_for(lambda: any(p[2] > p[0] + 60 for row in self.x.pixels(
            *win.to_screen(304, 318), 100, 14) for p in row), what="the navy help line")
        self.assertTrue(info)

        # A click starts the recorder with the parameters, in the entry's folder, after the pause.
        win.click(150, 110)
        launches = harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(launches, [os.path.join(cd.root, "Tools") + "|eins|zwei drei"])

        # A refused target: the German message box, then the menu goes on.
        self.hover(win, 150, 150)
        self.wait_frame(win, 26, 135, 245, 45, "entry 2's frame")
        win.click(150, 150)
        box = self.other_window(prog, [win.id])
        self.x.key("Return")
        harness.wait_for(lambda: box.id not in self.x.windows(pid=prog.pid), what="the box to close")
        self.assertEqual(len(cd.launches()), 1, "a refused target starts nothing")

        self.close_menu(prog, win)

    def test_presses_during_the_pause_act_on_nothing(self):
        """Presses while the hour-glass shows wait for the pause to end and then meet the
        frames the launch hid: the close zone closes nothing, the entry starts once. The tick
        after them raises the frame under the pointer, and the menu works on."""
        cd = self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        cases = [("the close zone", (540, 292), 1, (502, 284, 80, 20)),
                 ("entry 1 twice, 0.65 s apart", (150, 110), 2, (26, 90, 245, 45))]
        for n, (what, point, presses, frame) in enumerate(cases, 1):
            with self.subTest(what):
                self.hover(win, 150, 110)
                self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")
                win.click(150, 110)
                self.hover(win, *point)
                self.x.output(["xdotool", "click", "--repeat", str(presses), "--delay", "650", "1"])
                self.assertEqual(len(cd.launches()), n - 1, "the presses came during the pause")
                harness.wait_for(lambda: len(cd.launches()) >= n, timeout=15, what="the recorder to run")
                self.wait_frame(win, *frame, "the frame under the pointer")
                self.assertIsNone(prog.proc.poll(), "the menu is still open")
        self.close_menu(prog, win)
        harness.wait_for_no_process(os.path.join(cd.root, "Tools", "recorder").encode())
        self.assertEqual(len(cd.launches()), len(cases), "one launch per press on the entry")

    def test_keys_during_the_pause_and_a_held_key_act_on_nothing(self):
        """Return typed five times while the hour-glass shows starts the entry once; Return held
        through the pause and beyond it, the keyboard repeating it, starts it once more."""
        cd = self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        recorder = os.path.join(cd.root, "Tools", "recorder").encode()

        def select_entry_1():
            self.x.move(3, 3)
            harness.wait_for(lambda: self.x.focus() == win.id, what="the menu to take the keyboard")
            harness.wait_for(lambda: not self.frame_raised(win, 26, 270, 245, 18), what="no frame")
            self.x.key("Down")
            self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame by key")

        def settled():
            """The menu has handled every key that waited: a tick raises the demo entry's frame
            under the pointer, which comes after them."""
            self.hover(win, 100, 274)
            self.wait_frame(win, 26, 270, 245, 18, "the demo frame")
            harness.wait_for_no_process(recorder)

        select_entry_1()
        self.x.output(["xdotool", "key", "--delay", "250", *["Return"] * 5])
        self.assertEqual(cd.launches(), [], "the Returns came during the pause")
        harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        settled()
        self.assertEqual(len(cd.launches()), 1, "five Returns in the pause: one launch")

        select_entry_1()
        self.x.output(["xdotool", "keydown", "Return", "sleep", "3", "keyup", "Return"])
        harness.wait_for(lambda: len(cd.launches()) >= 2, timeout=15, what="the second launch")
        settled()
        self.assertEqual(len(cd.launches()), 2, "a held Return: one launch")
        self.close_menu(prog, win)

    def test_parameters_with_umlauts_reach_a_program_in_utf8(self):
        """The start-up file is Windows-1252; the recorder, a program of this system, gets its
        parameters as this system's programs expect them: in UTF-8."""
        cd = self.new_cd(ini=START_INI.replace('Datei=recorder eins "zwei drei"',
                                               'Datei=recorder /\xe4=\xf6 "Gr\xfc\xdfe"'))
        prog = self.start(cd)
        win = self.main_window(prog)
        self.hover(win, 150, 110)
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")
        win.click(150, 110)
        harness.wait_for(lambda: os.path.exists(cd.log), timeout=15, what="the recorder to run")
        with open(cd.log, "rb") as f:
            line = harness.wait_for(f.read, what="the recorder's line")
        self.assertEqual(line, (os.path.join(cd.root, "Tools") + "|/\xe4=\xf6|Gr\xfc\xdfe\n").encode("utf-8"))
        self.close_menu(prog, win)

    def test_one_menu_per_cd(self):
        """A second start of a CD whose menu is open (a double click, autorun and a click)
        brings that menu to the front and ends; another CD's menu opens beside it; once the
        first menu has ended, its CD starts a menu again."""
        cd, other = self.new_cd(), self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        second = self.start(cd)
        self.assertEqual(second.wait_exit(), 0)
        self.assertEqual(self.x.windows(pid=second.pid), [])

        beside = self.start(other)
        win_beside = self.main_window(beside)
        harness.wait_for(lambda: self.x.focus() == win_beside.id, what="the other CD's menu in front")
        third = self.start(cd)
        self.assertEqual(third.wait_exit(), 0)
        harness.wait_for(lambda: self.x.focus() == win.id, what="the first menu brought to the front")
        self.assertEqual(self.x.windows(pid=prog.pid), [win.id], "one main window")

        self.x.key("Escape")
        self.assertEqual(prog.wait_exit(), 0)
        again = self.start(cd)
        self.main_window(again)
        self.close_menu(again, self.main_window(again))
        self.close_menu(beside, win_beside)

    def test_german_names_are_found_on_a_utf8_file_system(self):
        # The CD's folder and the entry's folder carry umlauts: the start-up file is written in
        # Windows-1252, the names on disc are UTF-8.
        outer = tempfile.mkdtemp(prefix="cdstart-e2e-")
        self.addCleanup(shutil.rmtree, outer, True)
        cd = self.new_cd(ini=START_INI.replace("Pfad=Tools\nDatei=recorder eins",
                                               "Pfad=Werkzeug f\xfcr\nDatei=recorder eins"))
        root = os.path.join(outer, "Handb\xfccher")
        shutil.move(cd.root, root)
        cd.root, cd.log = root, os.path.join(root, "launches.log")
        shutil.copytree(os.path.join(root, "Tools"), os.path.join(root, "Werkzeug f\xfcr"))
        prog = self.start(cd)
        win = self.main_window(prog)
        self.assertEqual(len(self.x.windows(pid=prog.pid)), 1, "the start-up file was found")
        self.hover(win, 150, 110)
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")
        win.click(150, 110)
        launches = harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(launches, [os.path.join(root, "Werkzeug f\xfcr") + "|eins|zwei drei"])
        self.close_menu(prog, win)

    def test_sub_menu_opens_launches_and_returns(self):
        cd = self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        self.hover(win, 100, 292)
        self.wait_frame(win, 26, 286, 245, 18, "the Zusatzsoftware frame")
        win.click(100, 292)
        sub = self.x.window("^ViewerForm$")
        x, y, w, h = sub.geometry()
        self.assertEqual((w, h), (520, 380))
        mx, my, _, _ = win.geometry()
        self.assertEqual((x, y), (mx + (584 - 520) // 2, my + (422 - 380) // 2), "centred over the main window")

        self.hover(sub, 200, 110)
        self.wait_frame(sub, 151, 100, 225, 32, "the sub-menu's first frame")
        sub.click(200, 110)
        launches = harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(launches, [os.path.join(cd.root, "Viewer", "Tool")])

        self.hover(sub, 480, 312)
        self.wait_frame(sub, 448, 302, 75, 20, "the sub-menu's close frame")
        sub.click(480, 312)
        harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
        self.assertIsNone(prog.proc.poll(), "closing the sub-menu never closes the program")

        # The main window takes input again.
        self.close_menu(prog, win)

    def test_keyboard_alone(self):
        cd = self.new_cd()
        prog = self.start(cd)
        win = self.main_window(prog)
        self.x.move(3, 3)  # the pointer parked outside the window: the keys alone drive it
        # The window takes the keyboard once the server has mapped it; a key typed before that
        # goes wherever the focus was, as on any desktop.
        harness.wait_for(lambda: self.x.focus() == win.id, what="the menu to take the keyboard")
        self.x.key("Down")
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame by key")
        self.x.key("Return")
        launches = harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(launches, [os.path.join(cd.root, "Tools") + "|eins|zwei drei"])

        # On past entries 2 and 3 and the demo entry to the sub-menu entry, which opens it.
        self.x.key("Down", "Tab", "Down", "Down")
        self.wait_frame(win, 26, 286, 245, 18, "the Zusatzsoftware frame by key")
        self.x.key("space")
        sub = self.x.window("^ViewerForm$")
        self.x.key("Down")
        self.wait_frame(sub, 151, 100, 225, 32, "the sub-menu's first frame by key")
        self.x.key("Return")
        harness.wait_for(lambda: len(cd.launches()) == 2, timeout=15, what="the sub-menu's entry to run")
        self.assertEqual(cd.launches()[1], os.path.join(cd.root, "Viewer", "Tool"))
        self.x.key("Escape")
        harness.wait_for(lambda: not sub.mapped(), what="Escape to close the sub-menu")
        self.assertIsNone(prog.proc.poll(), "Escape in the sub-menu leaves the program running")

        self.x.key("Escape")
        self.assertEqual(prog.wait_exit(), 0)

    def test_debug_mode_shows_the_strip_and_the_information_dialog(self):
        cd = self.new_cd()
        prog = self.start(cd, "-d")
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[3] == 556, what="the debug height")
        win.click(556 + 12, 432 + 12)  # the Info button
        dialog = self.x.window("^Information$")
        _, _, w, h = dialog.geometry()
        self.assertEqual((w, h), (540, 341))
        # Fifteen rows of 18 pixels and their grid lines fill the grid: count the line rows
        # down the value column.
        column = [row[0] for row in self.x.pixels(*dialog.to_screen(300, 4), 1, 289)]
        lines = sum(1 for i, p in enumerate(column) if p != (255, 255, 255) and
                    i > 0 and column[i - 1] == (255, 255, 255) and p == (212, 208, 200))
        self.assertGreaterEqual(lines, 15)
        self.x.key("alt+s")
        harness.wait_for(lambda: not dialog.mapped(), what="the dialog to close")
        self.close_menu(prog, win)

    def test_debug_modes_info_button_holds_its_caption(self):
        """The "Info" button ends at the window's designed edge and is wide enough for its
        caption in this system's font: the ink stops short of where the caption is cut."""
        cd = self.new_cd()
        prog = self.start(cd, "-d")
        win = self.main_window(prog)
        harness.wait_for(lambda: win.geometry()[3] == 556, what="the debug height")
        sx, sy = win.to_screen(480, 432)

        def button():
            rows = self.x.pixels(sx, sy, 104, 25)
            # Its left edge: the first column of the highlight along the middle row.
            left = next((x for x, p in enumerate(rows[12]) if p == HIGHLIGHT), None)
            return None if left is None else (left, rows)

        left, rows = harness.wait_for(button, what="the Info button")
        right = 581 - 480  # the button's right edge, outside it
        ink = [x for x in range(left + 2, right - 2) if any(max(rows[y][x]) < 80 for y in range(3, 22))]
        self.assertTrue(ink, "the caption is drawn")
        self.assertLess(ink[-1], right - 3, "the caption's last column is not cut")
        self.assertGreater(ink[0], left + 2)
        self.close_menu(prog, win)


if __name__ == "__main__":
    unittest.main()

"""The Windows program under Wine: start.exe, 32- and 64-bit, on a temporary CD, in a Wine
prefix of its own on a private X server.

Wine draws the program's windows inside its virtual desktop, which covers the X screen (see
scripts/wine-run), so the windows are not X windows of their own: each is found where the
program places it (the main window centred on the 1024 x 768 screen, the others centred over
it) and read from the screen's pixels. The pointer is the real one, moved with xdotool.
Launches are observed through a recorder program compiled for Windows here: it appends its
working folder and its arguments to a log.

The programs come from CDSTART_WINE_START_WIN32 and CDSTART_WINE_START_WIN64 (the start.exe
of build/win32 and build/win64); a target whose program has not been built is skipped. The
32-bit program runs once more in a prefix where Wine reports Windows XP, the oldest Windows it
is built for.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import menu_test
import tool_sysinfo_test
import wm_menu_test

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
SCREEN_W, SCREEN_H = 1024, 768

# Wine's button colours: the edges of a raised frame.
HIGHLIGHT = (255, 255, 255)
SHADOW = (166, 166, 166)
WHITE = (255, 255, 255)

RECORDER_C = r"""
#include <windows.h>
#include <stdio.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
  char folder[MAX_PATH], log[MAX_PATH];
  FILE* f;
  int i;
  (void)instance; (void)previous; (void)line; (void)show;
  if (!GetCurrentDirectoryA(MAX_PATH, folder) ||
      !GetEnvironmentVariableA("CDSTART_RECORDER_LOG", log, MAX_PATH))
    return 1;
  f = fopen(log, "ab");
  if (!f) return 1;
  fputs(folder, f);
  for (i = 1; i < __argc; ++i) fprintf(f, "|%s", __argv[i]);
  fputs("\n", f);
  fclose(f);
  return 0;
}
"""

# The same CD as the Linux menu test's, with the recorder compiled for Windows.
START_INI = menu_test.START_INI.replace("Datei=recorder", "Datei=recorder.exe")
VIEWER_INI = menu_test.VIEWER_INI.replace("Datei=recorder", "Datei=recorder.exe")


def windows_path(path):
    """A host path as Wine's drive Z: shows it."""
    return "Z:" + path.replace("/", "\\")


def build_recorder(folder, compiler):
    source = os.path.join(folder, "recorder.c")
    with open(source, "w") as f:
        f.write(RECORDER_C)
    recorder = os.path.join(folder, "recorder.exe")
    subprocess.run([compiler, "-O1", "-static", "-mwindows", source, "-o", recorder], check=True,
                   timeout=120)
    return recorder


class WineFixture:
    """The program, the recorder, the X server and the Wine prefix of a target, and the
    screen's helpers."""

    TARGET = None
    COMPILER = None
    WINDOWS = None  # the Windows version Wine reports (winecfg /v), None for Wine's default

    @classmethod
    def setUpClass(cls):
        start = os.environ.get(f"CDSTART_WINE_START_{cls.TARGET.upper()}", "")
        if not os.path.isfile(start):
            raise unittest.SkipTest(f"no start.exe for {cls.TARGET} (build it with scripts/build {cls.TARGET})")
        if not shutil.which(cls.COMPILER):
            raise unittest.SkipTest(f"{cls.COMPILER} is not installed (scripts/setup installs it)")
        cls.start_exe = start
        cls.work = tempfile.mkdtemp(prefix=f"cdstart-wine-{cls.TARGET}-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        cls.recorder = build_recorder(cls.work, cls.COMPILER)
        # What a screen reader finds: our probe asks the menu's window through MSAA.
        cls.probe = os.path.join(cls.work, "accessibility_probe.exe")
        subprocess.run([cls.COMPILER, "-O1", "-static", os.path.join(HERE, "accessibility_probe.c"), "-o", cls.probe,
                        "-loleacc", "-loleaut32", "-lole32", "-luuid"], check=True, timeout=120)
        cls.x = cls.make_server()
        cls.addClassCleanup(cls.x.stop)
        cls.prepare_prefix()

    @classmethod
    def make_server(cls):
        return harness.XServer(SCREEN_W, SCREEN_H)

    @classmethod
    def prepare_prefix(cls):
        # A prefix of the tests' own: its server and desktop belong to this X server, and the
        # server is ended with the tests, whatever a test left running.
        prefix = f"wineprefix-e2e-{cls.TARGET}" + (f"-{cls.WINDOWS}" if cls.WINDOWS else "")
        cls.env = {"CDSTART_WINEPREFIX": os.path.join(ROOT, "build", prefix),
                   "CDSTART_WINE_VERSION": cls.WINDOWS or ""}
        cls.addClassCleanup(cls.end_wine)
        # The prefix is made on first use, which takes a while; made here, by a run of the
        # recorder (which writes nothing without its log), the scenarios' waits stay short.
        subprocess.run([WINE_RUN, cls.recorder], env=dict(cls.x.env, **cls.env), timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if cls.WINDOWS:
            cls.check_reported_windows()

    @classmethod
    def check_reported_windows(cls):
        """The program itself sees the Windows version of the prefix: its system facts name it."""
        cdstart = os.path.join(os.path.dirname(cls.start_exe), "cdstart.exe")
        facts = subprocess.run([WINE_RUN, cdstart, "sysinfo"], env=dict(cls.x.env, **cls.env), timeout=120,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        system = [line for line in facts.decode("utf-8").splitlines() if line.startswith("Betriebssystem:")]
        if system != [cls.SYSTEM_FACT]:
            raise AssertionError(f"Wine set to {cls.WINDOWS} reports {system}, not {cls.SYSTEM_FACT!r}")

    @classmethod
    def end_wine(cls):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=cls.env["CDSTART_WINEPREFIX"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)

    # --- the CD and the program --------------------------------------------------------------
    def new_cd(self, ini=START_INI):
        root = tempfile.mkdtemp(prefix="cd-", dir=self.work)
        self.addCleanup(shutil.rmtree, root, True)
        shutil.copy(self.start_exe, os.path.join(root, "start.exe"))

        def write(relative, text):
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(text.replace("\n", "\r\n").encode("cp1252"))

        if ini is not None:
            write("start.ini", ini)
        write("Viewer/viewer.ini", VIEWER_INI)
        write("lizenz/lizenz.txt", "Lizenz")
        for folder in ("Tools", "Viewer/Tool"):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
            shutil.copy(self.recorder, os.path.join(root, folder, "recorder.exe"))
        return root

    def start(self, cd, *args):
        log = os.path.join(cd, "launches.log")
        prog = harness.Program([WINE_RUN, os.path.join(cd, "start.exe"), *args], self.x, cwd=cd,
                               env=dict(self.env, CDSTART_RECORDER_LOG=windows_path(log)))
        self.addCleanup(prog.stop)
        return prog

    @staticmethod
    def launches(cd):
        log = os.path.join(cd, "launches.log")
        if not os.path.exists(log):
            return []
        with open(log, encoding="cp1252") as f:
            return [line.rstrip("\r\n") for line in f]

    # --- the screen ----------------------------------------------------------------------------
    @staticmethod
    def main_origin(height=422):
        return (SCREEN_W - 584) // 2, (SCREEN_H - height) // 2

    def raised(self, origin, left, top, width, height):
        sx, sy = origin[0] + left + 1, origin[1] + top
        top_row = self.x.pixels(sx, sy, 10, 1)[0]
        bottom_row = self.x.pixels(sx, sy + height - 1, 10, 1)[0]
        return all(p == HIGHLIGHT for p in top_row) and all(p == SHADOW for p in bottom_row)

    def hover_until_raised(self, origin, point, frame, what):
        """Points at a zone until its frame shows raised (the first ticks may come before the
        window is on the screen)."""
        self.x.move(origin[0] + point[0], origin[1] + point[1])
        harness.wait_for(lambda: self.raised(origin, *frame), timeout=20, what=what)

    def click(self, origin, point):
        self.x.click(origin[0] + point[0], origin[1] + point[1])

    def middle(self):
        """The middle of the screen, where message boxes show."""
        return self.x.pixels(SCREEN_W // 2 - 20, SCREEN_H // 2 - 20, 40, 40)

    def close_menu(self, prog, origin):
        self.hover_until_raised(origin, (540, 292), (502, 284, 80, 20), "the close frame")
        self.click(origin, (540, 292))
        self.assertEqual(prog.wait_exit(timeout=20), 0)


class WineMenuBase(WineFixture):
    """The scenarios, run by one subclass per target (the compiler and the program differ)."""

    # --- scenarios -----------------------------------------------------------------------------
    def test_hover_launch_refusal_and_close(self):
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()

        # Entry 1 raises its frame; a click starts the recorder in the entry's folder, with the
        # parameters split as the program's own command line.
        self.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "entry 1's frame")
        # Out of the window in one move, onto the desktop: the frame goes down, and is raised
        # again when the pointer comes back.
        self.x.move(main[0] - 40, main[1] + 110)
        harness.wait_for(lambda: not self.raised(main, 26, 90, 245, 45), timeout=20, what="entry 1's frame to go down")
        self.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "entry 1's frame again")
        self.click(main, (150, 110))
        launches = harness.wait_for(lambda: self.launches(cd), timeout=20, what="the recorder to run")
        self.assertEqual(launches, [windows_path(os.path.join(cd, "Tools")) + "|eins|zwei drei"])

        # A missing target: a message box over the middle of the screen; Return closes it and
        # nothing is started.
        self.hover_until_raised(main, (150, 150), (26, 135, 245, 45), "entry 2's frame")
        before = self.middle()
        self.click(main, (150, 150))
        harness.wait_for(lambda: self.middle() != before, what="the message box")
        self.x.key("Return")
        harness.wait_for(lambda: self.middle() == before, what="the message box to close")
        self.assertEqual(len(self.launches(cd)), 1, "a refused target starts nothing")

        self.close_menu(prog, main)

    def test_presses_during_the_pause_act_on_nothing(self):
        """As on Linux (menu_test): presses while the hour-glass shows meet the frames the
        launch hid, the close zone closes nothing and the entry starts once."""
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()
        cases = [("the close zone", (540, 292), 1, (502, 284, 80, 20)),
                 ("entry 1 twice, 0.65 s apart", (150, 110), 2, (26, 90, 245, 45))]
        for n, (what, point, presses, frame) in enumerate(cases, 1):
            with self.subTest(what):
                self.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "entry 1's frame")
                self.click(main, (150, 110))
                self.x.move(main[0] + point[0], main[1] + point[1])
                self.x.output(["xdotool", "click", "--repeat", str(presses), "--delay", "650", "1"])
                self.assertEqual(len(self.launches(cd)), n - 1, "the presses came during the pause")
                harness.wait_for(lambda: len(self.launches(cd)) >= n, timeout=20, what="the recorder to run")
                harness.wait_for(lambda: self.raised(main, *frame), timeout=20, what="the frame under the pointer")
                self.assertIsNone(prog.proc.poll(), "the menu is still open")
        self.close_menu(prog, main)
        harness.wait_for_no_process(b"recorder.exe", timeout=20)
        self.assertEqual(len(self.launches(cd)), len(cases), "one launch per press on the entry")

    def test_keys_during_the_pause_and_a_held_key_start_once(self):
        """As on Linux (menu_test): five Returns typed while the hour-glass shows start the
        entry once, and Return held through the pause and beyond it once more."""
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()

        def select_entry_1():
            self.x.move(2, 2)
            harness.wait_for(lambda: not self.raised(main, 26, 90, 245, 45) and not self.raised(main, 26, 270, 245, 18),
                             timeout=20, what="no frame")
            self.x.key("Down")
            harness.wait_for(lambda: self.raised(main, 26, 90, 245, 45), timeout=20, what="entry 1's frame by key")

        def settled():
            """The menu has handled every key that waited: a tick raises the demo entry's frame
            under the pointer, which comes after them."""
            self.hover_until_raised(main, (100, 274), (26, 270, 245, 18), "the demo frame")
            harness.wait_for_no_process(b"recorder.exe", timeout=20)

        self.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "the menu on the screen")
        select_entry_1()
        self.x.output(["xdotool", "key", "--delay", "250", *["Return"] * 5])
        harness.wait_for(lambda: self.launches(cd), timeout=20, what="the recorder to run")
        settled()
        self.assertEqual(len(self.launches(cd)), 1, "five Returns in the pause: one launch")

        select_entry_1()
        self.x.output(["xdotool", "keydown", "Return", "sleep", "3", "keyup", "Return"])
        harness.wait_for(lambda: len(self.launches(cd)) >= 2, timeout=20, what="the second launch")
        settled()
        self.assertEqual(len(self.launches(cd)), 2, "a held Return: one launch")
        self.close_menu(prog, main)

    def test_one_menu_per_cd(self):
        """A second start of the CD while its menu is open ends at once with exit code 0,
        leaving the one menu, which works on; after it has ended, the CD starts a menu again."""
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()
        self.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "the menu on the screen")
        second = self.start(cd)
        self.assertEqual(second.wait_exit(timeout=30), 0)
        self.assertIsNone(prog.proc.poll(), "the first menu runs on")
        self.close_menu(prog, main)
        again = self.start(cd)
        self.close_menu(again, main)

    def test_missing_configuration_warns_first(self):
        cd = self.new_cd(ini=None)
        prog = self.start(cd)
        main = self.main_origin()
        # The warning box stands alone: where the main window will be, the desktop still shows.
        desktop = self.x.pixel(2, 2)
        harness.wait_for(lambda: self.middle()[0][0] != desktop, timeout=20, what="the warning box")
        self.assertEqual(self.x.pixel(main[0] + 2, main[1] + 2), desktop)
        self.x.key("Return")
        self.close_menu(prog, main)

    def test_sub_menu_launches_below_its_folder_and_returns(self):
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()
        self.hover_until_raised(main, (100, 292), (26, 286, 245, 18), "the Zusatzsoftware frame")
        self.click(main, (100, 292))
        sub = (main[0] + (584 - 520) // 2, main[1] + (422 - 380) // 2)
        self.hover_until_raised(sub, (200, 110), (151, 100, 225, 32), "the sub-menu's first frame")
        self.click(sub, (200, 110))
        launches = harness.wait_for(lambda: self.launches(cd), timeout=20, what="the recorder to run")
        self.assertEqual(launches, [windows_path(os.path.join(cd, "Viewer", "Tool"))])

        self.hover_until_raised(sub, (480, 312), (448, 302, 75, 20), "the sub-menu's close frame")
        self.click(sub, (480, 312))
        self.assertIsNone(prog.proc.poll(), "closing the sub-menu never closes the program")
        self.close_menu(prog, main)

    def read_menu(self, caption, *action):
        """The children of a window as the probe reads them, after any default action."""
        done = subprocess.run([WINE_RUN, self.probe, caption, *action], env=dict(self.x.env, **self.env),
                              capture_output=True, timeout=60, check=False)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        return [line.split("|") for line in done.stdout.decode("utf-8").splitlines()]

    def test_keyboard_and_screen_reader(self):
        cd = self.new_cd()
        prog = self.start(cd)
        main = self.main_origin()
        self.x.move(2, 2)  # the pointer parked outside the menu: the keys alone drive it
        menu, item, link, button = "12", "Ausf\xfchren", "30", "Dr\xfccken"
        self.assertEqual(self.read_menu("start"), [
            ["1", "Werkzeug starten", "Startet das Werkzeug", menu, item],
            ["2", "Fehlt", "", menu, item],
            ["3", "Fragen & Antworten", "", menu, item],
            ["4", "Demo-Versionen", "Demosoftware", menu, item],
            ["5", "Zusatzsoftware", "Zusatzsoftware", menu, item],
            ["6", "Lizenzbedingungen", "Lizenzbedingungen anzeigen", link, "\xd6ffnen"],
            ["7", "Beenden", "Installationen beenden", "43", button]])

        self.x.key("Down")
        harness.wait_for(lambda: self.raised(main, 26, 90, 245, 45), timeout=20, what="entry 1's frame by key")
        self.x.key("Return")
        harness.wait_for(lambda: self.launches(cd), timeout=20, what="the recorder to run")
        tools = windows_path(os.path.join(cd, "Tools")) + "|eins|zwei drei"
        self.assertEqual(self.launches(cd), [tools])

        # On to the sub-menu entry; Space opens it, Down and Return start its first entry.
        self.x.key("Down", "Tab", "Down", "Down")
        harness.wait_for(lambda: self.raised(main, 26, 286, 245, 18), timeout=20, what="the sub-menu entry by key")
        sub = (main[0] + (584 - 520) // 2, main[1] + (422 - 380) // 2)
        spot = (sub[0] + 400, sub[1] + 40)
        before = self.x.pixels(*spot, 20, 20)
        self.x.key("space")
        harness.wait_for(lambda: self.x.pixels(*spot, 20, 20) != before, what="the sub-menu")
        self.x.key("Down")
        harness.wait_for(lambda: self.raised(sub, 151, 100, 225, 32), timeout=20, what="the sub-menu's first frame")
        self.x.key("Return")
        harness.wait_for(lambda: len(self.launches(cd)) == 2, timeout=20, what="the sub-menu's entry to run")
        self.assertEqual(self.launches(cd)[1], windows_path(os.path.join(cd, "Viewer", "Tool")))
        self.x.key("Escape")
        harness.wait_for(lambda: self.x.pixels(*spot, 20, 20) == before, what="Escape to close the sub-menu")
        self.assertIsNone(prog.proc.poll(), "Escape in the sub-menu leaves the program running")

        # A reader's default action on entry 1 does what its click does.
        self.read_menu("start", "1")
        harness.wait_for(lambda: len(self.launches(cd)) == 3, timeout=20, what="the default action's launch")
        self.assertEqual(self.launches(cd)[2], tools)

        self.x.key("Escape")
        self.assertEqual(prog.wait_exit(timeout=20), 0)

    def test_debug_mode_opens_the_information_dialog(self):
        cd = self.new_cd()
        prog = self.start(cd, "-d")
        main = self.main_origin(556)
        self.hover_until_raised(main, (540, 292), (502, 284, 80, 20), "the close frame at the debug height")
        # The dialog is centred over the main window; its grid's value column is white where
        # the main window shows its picture.
        grid = (main[0] + (584 - 540) // 2 + 500, main[1] + (556 - 341) // 2 + 150)
        white = lambda: all(p == WHITE for row in self.x.pixels(*grid, 8, 8) for p in row)
        self.assertFalse(white())
        self.click(main, (556 + 12, 432 + 12))  # the Info button
        harness.wait_for(white, what="the information dialog")
        self.x.key("alt+s")
        harness.wait_for(lambda: not white(), what="the dialog to close")
        self.close_menu(prog, main)


    def test_sysinfo_shows_the_whole_memory(self):
        cdstart = os.path.join(os.path.dirname(self.start_exe), "cdstart.exe")
        out = subprocess.run([WINE_RUN, cdstart, "sysinfo"], env=dict(self.x.env, **self.env),
                             capture_output=True, timeout=120, check=True).stdout.decode("cp1252")
        rows = dict(line.split(": ", 1) for line in out.splitlines())
        total = tool_sysinfo_test.meminfo_bytes("MemTotal")
        self.assertEqual(rows["phys. Speicher"], f"{round(round(total / 1024) / 1024)} MBytes",
                         "beyond 4 GB, and beyond 2 GB for the 32-bit program")


class Win32MenuTest(WineMenuBase, unittest.TestCase):
    TARGET = "win32"
    COMPILER = "i686-w64-mingw32-gcc"


class Win32OnWindowsXpMenuTest(WineMenuBase, unittest.TestCase):
    TARGET = "win32"
    COMPILER = "i686-w64-mingw32-gcc"
    WINDOWS = "winxp"
    SYSTEM_FACT = "Betriebssystem: Microsoft Windows XP Professional Service Pack 3 (Build 2600)"


class Win64MenuTest(WineMenuBase, unittest.TestCase):
    TARGET = "win64"
    COMPILER = "x86_64-w64-mingw32-gcc"


class Win32UnderAWindowManagerTest(unittest.TestCase):
    """Once without Wine's virtual desktop: the program's windows are X windows that openbox
    manages; the main window is moved, and the menu follows it."""

    def test_moved_window_under_openbox(self):
        start = os.environ.get("CDSTART_WINE_START_WIN32", "")
        if not os.path.isfile(start) or not shutil.which(Win32MenuTest.COMPILER):
            raise unittest.SkipTest("no start.exe for win32 or no compiler for its recorder")
        work = tempfile.mkdtemp(prefix="cdstart-wine-wm-")
        self.addCleanup(shutil.rmtree, work, True)
        recorder = build_recorder(work, Win32MenuTest.COMPILER)
        x = harness.XServer(SCREEN_W, SCREEN_H)
        self.addCleanup(x.stop)
        wm = wm_menu_test.WindowManager(x, "openbox")
        self.addCleanup(wm.stop)
        prefix = os.path.join(ROOT, "build", "wineprefix-e2e-wm-win32")
        env = {"CDSTART_WINEPREFIX": prefix}
        wine_env = dict(x.env, WINEPREFIX=prefix)
        self.addCleanup(subprocess.run, ["wineserver", "-k"], env=wine_env, capture_output=True,
                        timeout=60, check=False)
        subprocess.run([WINE_RUN, recorder], env=dict(x.env, **env), timeout=300,
                       capture_output=True, check=False)
        subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Wine\Explorer", "/v", "Desktop", "/f"],
                       env=wine_env, capture_output=True, timeout=120, check=False)
        # The desktop that the making of the prefix started must not serve the menu.
        subprocess.run(["wineserver", "-k"], env=wine_env, capture_output=True, timeout=60, check=False)
        subprocess.run(["wineserver", "-w"], env=wine_env, capture_output=True, timeout=60, check=False)

        menu = Win32MenuTest("run")  # the scenarios' helpers, on this server and prefix
        menu.x, menu.env, menu.start_exe, menu.work, menu.recorder = x, env, start, work, recorder
        cd = menu.new_cd()
        self.addCleanup(menu.doCleanups)
        prog = menu.start(cd, "-d")
        win = x.window("^start$", timeout=30)
        harness.wait_for(lambda: win.geometry()[2:] == (584, 556), what="the main window's size")
        self.assertEqual(win.geometry()[:2], ((SCREEN_W - 584) // 2, (SCREEN_H - 556) // 2))
        frame = harness.wait_for(lambda: wm_menu_test.parent_of(x, win.id), what="openbox to frame it")
        self.assertEqual(harness.Window(x, frame).geometry()[2:], (584, 556), "no border, no title")

        x.output(["xdotool", "windowmove", str(win.id), "40", "40"])
        harness.wait_for(lambda: win.geometry()[:2] == (40, 40), what="the window to move")
        main = (40, 40)
        menu.hover_until_raised(main, (150, 110), (26, 90, 245, 45), "entry 1's frame")
        menu.click(main, (150, 110))
        launches = harness.wait_for(lambda: menu.launches(cd), timeout=20, what="the recorder to run")
        self.assertEqual(launches, [windows_path(os.path.join(cd, "Tools")) + "|eins|zwei drei"])

        menu.hover_until_raised(main, (100, 292), (26, 286, 245, 18), "the Zusatzsoftware frame")
        menu.click(main, (100, 292))
        sub = x.window("^ViewerForm$", timeout=20)
        harness.wait_for(lambda: sub.geometry()[2] == 520, what="the sub-menu")
        sx, sy, _, sh = sub.geometry()
        self.assertEqual((sx, sy), (40 + (584 - 520) // 2, 40 + (556 - sh) // 2), "centred over it")
        menu.hover_until_raised((sx, sy), (480, 312), (448, 302, 75, 20), "the sub-menu's close frame")
        menu.click((sx, sy), (480, 312))
        harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")

        menu.click(main, (556 + 12, 432 + 12))  # the Info button
        dialog = x.window("^Information$", timeout=20)
        dx, dy, dw, dh = harness.wait_for(lambda: (g := dialog.geometry())[2] == 540 and g,
                                          what="the dialog's size")
        self.assertLessEqual(abs(dx + dw // 2 - (40 + 584 // 2)), 8)
        self.assertLessEqual(abs(dy + dh // 2 - (40 + 556 // 2)), 40)
        x.key("alt+s")
        harness.wait_for(lambda: not dialog.mapped(), what="the dialog to close")
        menu.close_menu(prog, main)


if __name__ == "__main__":
    unittest.main()

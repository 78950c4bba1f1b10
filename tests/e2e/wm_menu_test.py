"""The menu under real window managers (openbox and xfwm4), each on a private X server of its
own: the window appears borderless at the centre of the screen, is moved, and the hover, the
click dispatch, the sub-menu and the information dialog all follow it to where it is now."""

import os
import re
import shutil
import subprocess
import unittest

import harness
import menu_test


class WindowManager:
    """A window manager on an XServer, ended with it."""

    def __init__(self, x, name):
        if not shutil.which(name):
            raise unittest.SkipTest(f"{name} is not installed (scripts/setup installs it)")
        env = dict(x.env, NO_AT_BRIDGE="1")
        if name == "openbox":
            args = ["openbox", "--sm-disable"]
        else:
            # xfwm4 reads its settings over the session bus; its compositor would keep the
            # windows' pixels off the root window, where the test reads them.
            args = ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"]
        self.proc = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        harness.wait_for(lambda: "window id" in x.output(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                         what=f"{name} to manage the screen")
        if name == "openbox":
            # openbox names its check window before it has read its configuration and theme and
            # taken the windows already there; a window mapped in that time waits for the rest
            # of its start, which on a loaded machine took longer than any wait for the window.
            # It names its theme on the root window once that is done.
            harness.wait_for(lambda: "not found" not in x.output(["xprop", "-root", "_OB_THEME"]),
                             timeout=60, what="openbox to finish its start")

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, 15)
            self.proc.wait(timeout=harness.DEFAULT_TIMEOUT)


def parent_of(x, wid):
    out = x.output(["xwininfo", "-children", "-id", str(wid)])
    match = re.search(r"Parent window id: (0x[0-9a-f]+)( \(the root window\))?", out)
    return None if match.group(2) else int(match.group(1), 16)


class WindowManagerMenuTest(unittest.TestCase):
    # The frame helpers of the bare-server menu test, for the same windows.
    wait_frame = menu_test.MenuTest.wait_frame
    frame_raised = menu_test.MenuTest.frame_raised
    hover = menu_test.MenuTest.hover
    close_menu = menu_test.MenuTest.close_menu
    other_window = menu_test.MenuTest.other_window

    def run_under(self, name):
        self.x = harness.XServer()
        self.addCleanup(self.x.stop)
        wm = WindowManager(self.x, name)
        self.addCleanup(wm.stop)
        cd, prog = menu_test.sample_menu(self, self.x, "-d")

        win = prog.window(timeout=30)
        harness.wait_for(lambda: win.geometry()[2:] == (584, 556), what="the main window's size")
        frame = harness.wait_for(lambda: parent_of(self.x, win.id), what=f"{name} to frame the window")
        self.assertEqual(harness.Window(self.x, frame).geometry()[2:], (584, 556), "no border, no title")
        self.assertEqual(win.geometry()[:2], ((1024 - 584) // 2, (768 - 556) // 2), "centred")

        self.x.output(["xdotool", "windowmove", str(win.id), "40", "40"])
        harness.wait_for(lambda: win.geometry()[:2] == (40, 40), what="the window to move")

        # Hover and click where the window is now.
        self.hover(win, 150, 110)
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")
        win.click(150, 110)
        launches = harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(launches, [os.path.join(cd.root, "Tools") + "|eins|zwei drei"])

        # The sub-menu opens centred over the moved window and works there.
        self.hover(win, 100, 292)
        self.wait_frame(win, 26, 286, 245, 18, "the Zusatzsoftware frame")
        win.click(100, 292)
        sub = self.x.window("^ViewerForm$")
        harness.wait_for(lambda: sub.geometry()[2] == 520, what="the sub-menu's size")
        sx, sy, _, sh = sub.geometry()
        self.assertEqual((sx, sy), (40 + (584 - 520) // 2, 40 + (556 - sh) // 2))
        self.hover(sub, 200, 110)
        self.wait_frame(sub, 151, 100, 225, 32, "the sub-menu's first frame")
        sub.click(200, 110)
        harness.wait_for(lambda: len(cd.launches()) == 2, timeout=15, what="the second launch")
        self.hover(sub, 480, 312)
        self.wait_frame(sub, 448, 302, 75, 20, "the sub-menu's close frame")
        sub.click(480, 312)
        harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")

        # The dialog: its frame is centred over the moved window, the title bar above the grid.
        win.click(556 + 12, 432 + 12)
        dialog = self.x.window("^Information$")
        dx, dy, dw, dh = harness.wait_for(lambda: (g := dialog.geometry())[2] == 540 and g,
                                          what="the dialog's size")
        self.assertLessEqual(abs(dx + dw // 2 - (40 + 584 // 2)), 8)
        self.assertLessEqual(abs(dy + dh // 2 - (40 + 556 // 2)), 40)
        self.x.key("alt+s")
        harness.wait_for(lambda: not dialog.mapped(), what="the dialog to close")

        self.close_menu(prog, win)

    def test_openbox(self):
        self.run_under("openbox")

    def test_xfwm4(self):
        self.run_under("xfwm4")


class VanishingFrameTest(unittest.TestCase):
    """A window manager that frames each window as it is mapped and destroys the frame at once
    (xprobe unframe, under a server grab): the menu hears of each frame only after it is gone,
    and watching it must cost the user nothing, not even a line on standard error."""

    wait_frame = menu_test.MenuTest.wait_frame
    frame_raised = menu_test.MenuTest.frame_raised
    hover = menu_test.MenuTest.hover
    close_menu = menu_test.MenuTest.close_menu

    def test_menu_runs_on_silently(self):
        self.x = harness.XServer()
        self.addCleanup(self.x.stop)
        wm = harness.Program([harness.tool("xprobe"), "unframe"], self.x)
        self.addCleanup(wm.stop)
        wm.wait_line("managing")
        _, prog = menu_test.sample_menu(self, self.x)

        win = prog.window(timeout=30)
        harness.wait_for(lambda: win.geometry()[2:] == (584, 422), what="the main window's size")
        self.assertIsNone(parent_of(self.x, win.id), "the frame is gone")
        self.hover(win, 150, 110)
        self.wait_frame(win, 26, 90, 245, 45, "entry 1's frame")

        # The sub-menu is mapped, framed and unframed too; twice, for a second round.
        for _ in range(2):
            self.hover(win, 100, 292)
            self.wait_frame(win, 26, 286, 245, 18, "the Zusatzsoftware frame")
            win.click(100, 292)
            sub = self.x.window("^ViewerForm$")
            harness.wait_for(lambda: sub.mapped() and sub.geometry()[2] == 520, what="the sub-menu")
            self.hover(sub, 200, 110)
            self.wait_frame(sub, 151, 100, 225, 32, "the sub-menu's first frame")
            self.hover(sub, 480, 312)
            self.wait_frame(sub, 448, 302, 75, 20, "the sub-menu's close frame")
            sub.click(480, 312)
            harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")

        self.close_menu(prog, win)
        self.assertEqual(prog.stderr(), "")
        self.assertIsNone(wm.proc.poll(), "the window manager still runs")
        self.assertEqual(wm.stderr(), "")


if __name__ == "__main__":
    unittest.main()

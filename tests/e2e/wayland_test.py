#!/usr/bin/env python3
"""The Linux menu in a Wayland session, where it runs as a client of the compositor's Xwayland:
weston with its X11 back-end, its output a window on the test's Xvfb, which gives it real
keyboard and pointer input (xdotool on the Xvfb), and the menu on weston's Xwayland. The
menu's pixels are read from weston's output on the Xvfb, where the window is found by its own
pixels as Xwayland gives them.

The test runs in a mount and network namespace of its own (it starts itself again through
unshare), with a private folder of X sockets: weston's Xwayland takes the first free display
number, and there it can take none of another test's or the desktop's."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from menu_test import sample_menu  # noqa: E402

INSIDE = "CDSTART_WAYLAND_NAMESPACE"
HIGHLIGHT, SHADOW = (255, 255, 255), (128, 128, 128)
OUTPUT = (1024, 768)  # weston's output, within the 1280 x 1024 Xvfb


def missing():
    if os.geteuid() != 0:
        return "a namespace of its own needs root"
    for program in ("weston", "Xwayland", "unshare"):
        if not shutil.which(program):
            return f"{program} is not installed (scripts/setup installs it)"
    return None


class Xwayland(harness.XServer):
    """weston's Xwayland: the X commands of harness.XServer against its display."""

    def __init__(self, display, runtime):  # pylint: disable=super-init-not-called
        self.width, self.height = OUTPUT
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)

    def stop(self):
        pass


class WaylandSession(unittest.TestCase):
    def setUp(self):
        reason = missing()
        if reason:
            self.skipTest(reason)
        if os.environ.get(INSIDE) != "1":
            self.skipTest("runs in its own namespace (start it as a script)")
        self.host = harness.XServer(1280, 1024)
        self.addCleanup(self.host.stop)
        runtime = tempfile.mkdtemp(prefix="cdstart-wayland-")
        self.addCleanup(shutil.rmtree, runtime, True)
        os.chmod(runtime, 0o700)
        log = os.path.join(runtime, "weston.log")
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--xwayland", "--socket=wayland-cdstart",
             f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0", f"--log={log}"],
            env=dict(self.host.env, XDG_RUNTIME_DIR=runtime), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop_weston)

        def listening():
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    m = re.search(r"xserver listening on display (:\d+)", f.read())
                    return m and m.group(1)
            return None
        self.xw = Xwayland(harness.wait_for(listening, what="weston's Xwayland"), runtime)
        self.origin = harness.wait_for(self.output_window, what="weston's output on the Xvfb")[1]
        # The pointer rests on the output (so that the Xvfb gives weston the keys) where no
        # window of the menu's size can come: a move just before a key would hand the menu's
        # selection back to the pointer.
        self.host.move(self.origin[0] + 5, self.origin[1] + OUTPUT[1] - 5)

    def output_window(self):
        """weston's output window on the Xvfb: its id and its place."""
        tree = self.host.output(["xwininfo", "-root", "-tree"])
        m = re.search(r'^\s*(0x[0-9a-f]+) "Weston Compositor[^\n]*\s\+(-?\d+)\+(-?\d+)$', tree, re.M)
        return m and (int(m.group(1), 16), (int(m.group(2)), int(m.group(3))))

    def stop_weston(self):
        self.weston.terminate()
        try:
            self.weston.wait(timeout=harness.DEFAULT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.weston.kill()
            self.weston.wait()

    # --- weston's output ----------------------------------------------------------------
    def place(self, win):
        """Where weston shows the window on the Xvfb, or None: weston places a window itself
        and leaves its X place as it was, so the window is found by two whole rows of its own
        pixels (as Xwayland gives them), which no frame or help line covers."""
        _, _, ww, wh = win.geometry()
        picture = subprocess.run(["import", "-window", str(win.id), "-depth", "8", "rgb:-"], env=self.xw.env,
                                 capture_output=True, check=True).stdout
        screen = subprocess.run([harness.tool("xprobe"), "pixels", str(self.origin[0]), str(self.origin[1]),
                                 str(OUTPUT[0]), str(OUTPUT[1])], env=self.host.env, capture_output=True,
                                check=True).stdout
        screen = screen[re.match(rb"P6\n\d+ \d+\n255\n", screen).end():]
        rows = [picture[r * ww * 3:(r + 1) * ww * 3] for r in (40, wh - 20)]
        at = screen.find(rows[0])
        while at >= 0 and at % 3:
            at = screen.find(rows[0], at + 1)
        if at < 0:
            return None
        x, y = (at // 3) % OUTPUT[0], (at // 3) // OUTPUT[0] - 40
        second = ((y + wh - 20) * OUTPUT[0] + x) * 3
        if screen[second:second + ww * 3] != rows[1]:
            return None
        return self.origin[0] + x, self.origin[1] + y

    def point(self, win, x, y):
        """Moves the Xvfb's pointer onto (x, y) of the window until Xwayland's own pointer
        query says it is there (a move now and then does not reach weston: it is made again)."""
        want = tuple(a + b for a, b in zip(win.geometry()[:2], (x, y)))
        moves = iter(range(10 ** 6))

        def there():
            place = self.place(win)
            if not place:
                return False
            nudge = next(moves) % 2
            self.host.move(place[0] + x + nudge, place[1] + y)
            self.host.move(place[0] + x, place[1] + y)
            return self.xw.pointer() == want
        harness.wait_for(there, what=f"Xwayland's pointer on {(x, y)} of the window", interval=0.1)

    def raised(self, win, left, top, height):
        place = self.place(win)
        if not place:
            return None
        sx, sy = place[0] + left + 1, place[1] + top
        return bool(self.host.pixels(sx, sy, 10, 1)[0] == [HIGHLIGHT] * 10
                    and self.host.pixels(sx, sy + height - 1, 10, 1)[0] == [SHADOW] * 10)

    def wait_raised(self, win, frame, what, raised=True):
        left, top, _, height = frame
        harness.wait_for(lambda: self.raised(win, left, top, height) is raised, what=what)

    def test_the_menu_as_a_client_of_xwayland(self):
        cd, prog = sample_menu(self, self.xw)
        win = prog.window(timeout=30)
        harness.wait_for(lambda: win.geometry()[2:] == (584, 422), what="the main window's size")
        harness.wait_for(win.mapped, what="the window to map")
        left, top = harness.wait_for(lambda: self.place(win), what="the window on weston's output")
        entry1, entry2, close = (26, 90, 245, 45), (26, 135, 245, 45), (502, 284, 80, 20)

        # The pointer raises the frame under it where weston shows the window, and the frame
        # drops when the pointer jumps onto weston's own background. weston follows the
        # pointer once it has come into its output's window: from outside.
        self.host.move(self.host.width - 1, self.host.height - 1)
        self.point(win, 150, 150)
        self.wait_raised(win, entry2, "entry 2's frame under the pointer")
        right = left + 584 + 20
        self.host.move(right if right < self.origin[0] + OUTPUT[0] else left - 20, top + 60)
        self.wait_raised(win, entry2, "entry 2's frame to drop", raised=False)

        # A click starts entry 1; the close zone raises its frame, and Escape ends the menu.
        self.point(win, 150, 110)
        self.wait_raised(win, entry1, "entry 1's frame under the pointer")
        self.host.click()
        harness.wait_for(cd.launches, timeout=15, what="the recorder to run")
        self.assertEqual(cd.launches(), [os.path.join(cd.root, "Tools") + "|eins|zwei drei"])
        self.point(win, 540, 292)
        self.wait_raised(win, close, "the close frame")
        harness.wait_for(lambda: self.xw.focus() == win.id, what="weston to give the menu the keys")
        self.host.key("Escape")
        self.assertEqual(prog.wait_exit(timeout=20), 0)


if __name__ == "__main__":
    if os.environ.get(INSIDE) != "1" and not missing():
        os.environ[INSIDE] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--net", "--", "sh", "-c",
                              'mkdir -p /tmp/.X11-unix && mount -t tmpfs tmpfs /tmp/.X11-unix && exec "$@"', "sh",
                              sys.executable, *sys.argv])
    unittest.main()

"""start.exe (32-bit) under Wine on screens of 144 and 192 dots per inch: the main window at
1.5 and 2 times its designed size, its frames raised and its entries started at the scaled
places. Each resolution has a Wine prefix of its own (LogPixels in its registry, a virtual
desktop of the test screen's size), which scripts/wine-run makes."""

import math
import os
import subprocess
import unittest

import harness
import wine_menu_test
from wine_menu_test import ROOT, WINE_RUN, HIGHLIGHT, SHADOW

SCREEN_W, SCREEN_H = 1600, 1200


def to_device(v, scale):
    return math.floor(v * scale + 0.5)


class WineScalingBase(wine_menu_test.WineFixture):
    TARGET = "win32"
    COMPILER = "i686-w64-mingw32-gcc"
    DPI = None

    @classmethod
    def setUpClass(cls):
        cls.scale = cls.DPI / 96
        super().setUpClass()

    @classmethod
    def make_server(cls):
        return harness.XServer(SCREEN_W, SCREEN_H)

    @classmethod
    def prepare_prefix(cls):
        cls.env = {"CDSTART_WINEPREFIX": os.path.join(ROOT, "build", f"wineprefix-e2e-win32-dpi{cls.DPI}"),
                   "CDSTART_WINE_DPI": str(cls.DPI), "CDSTART_WINE_DESKTOP": f"{SCREEN_W}x{SCREEN_H}"}
        cls.addClassCleanup(cls.end_wine)
        subprocess.run([WINE_RUN, cls.recorder], env=dict(cls.x.env, **cls.env), timeout=300, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def window_box(self):
        """(left, top, width, height) of what covers the desktop across the middle of the
        screen: the main window, the only one shown."""
        row = self.x.pixels(0, SCREEN_H // 2, SCREEN_W, 1)[0]
        column = [r[0] for r in self.x.pixels(SCREEN_W // 2, 0, 1, SCREEN_H)]
        xs = [i for i, p in enumerate(row) if p != row[0]]
        ys = [i for i, p in enumerate(column) if p != column[0]]
        if not xs or not ys:
            return None
        return xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1

    def at(self, v):
        return to_device(v, self.scale)

    def raised_frame(self, origin, frame):
        """A raised frame at its scaled place: its top rows highlight, its bottom rows shadow,
        as many of each as the scale rounds to."""
        left, top, width, height = (self.at(v) for v in frame)
        line = max(1, round(self.scale))
        rows = self.x.pixels(origin[0] + left + 2 * line, origin[1] + top, 10, height)
        return (all(p == HIGHLIGHT for r in range(line) for p in rows[r])
                and all(p == SHADOW for r in range(line) for p in rows[height - 1 - r]))

    def test_scaled_window_hover_and_click(self):
        cd = self.new_cd()
        prog = self.start(cd)
        size = (self.at(584), self.at(422))
        # The first run in a fresh prefix takes longer.
        def shown():
            box = self.window_box()
            return box if box and box[2:] == size else None

        box = harness.wait_for(shown, timeout=60, what=f"the main window at {size}")
        origin = box[:2]
        point = lambda x, y: (origin[0] + self.at(x), origin[1] + self.at(y))
        # Entry 1 (count "3": rows 91 to 134) raises its 45-row frame at 26, 90.
        self.x.move(*point(150, 110))
        harness.wait_for(lambda: self.raised_frame(origin, (26, 90, 245, 45)), timeout=20,
                         what="entry 1's frame")
        if os.environ.get("CDSTART_SCREENSHOT"):
            self.x.screenshot(os.environ["CDSTART_SCREENSHOT"])
        self.x.click(*point(150, 110))
        launches = harness.wait_for(lambda: self.launches(cd), timeout=20, what="the recorder to run")
        self.assertEqual(len(launches), 1)
        self.assertTrue(launches[0].endswith("\\Tools|eins|zwei drei"), launches[0])
        # The close zone at its scaled place ends the program.
        self.x.move(*point(540, 292))
        harness.wait_for(lambda: self.raised_frame(origin, (502, 284, 80, 20)), timeout=20,
                         what="the close frame")
        self.x.click(*point(540, 292))
        self.assertEqual(prog.wait_exit(timeout=20), 0)


class Wine144Test(WineScalingBase, unittest.TestCase):
    DPI = 144


class Wine192Test(WineScalingBase, unittest.TestCase):
    DPI = 192



if __name__ == "__main__":
    unittest.main()

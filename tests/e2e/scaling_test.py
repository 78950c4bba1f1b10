"""The menu on a high-resolution X display: with Xft.dpi at 192 in the server's resources the
main window is twice its designed size, its frames two pixels thick, its zones where they are
drawn and its texts drawn at twice the height (sharp, not stretched)."""

import os
import subprocess
import time
import unittest

import harness
from menu_test import Cd, HIGHLIGHT, SHADOW


def set_dpi(x, dpi):
    subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), env=x.env, check=True,
                   timeout=harness.DEFAULT_TIMEOUT)


def ink_rows(x, win, left, top, width, height):
    """The rows of a rectangle of the window holding dark text pixels."""
    sx, sy = win.to_screen(left, top)
    rows = x.pixels(sx, sy, width, height)
    return [y for y, row in enumerate(rows) if any(max(p) < 80 for p in row)]


class ScalingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer(width=1600, height=1200)
        cls.addClassCleanup(cls.x.stop)
        cls.cd = Cd()
        cls.addClassCleanup(cls.cd.remove)
        cls.started = []

    def start(self, dpi, size):
        # A window shows what lies beneath it until its first paint: an earlier menu's window,
        # which the server removes only once it has seen that program go, would pass for this
        # one's picture.
        for pid in self.started:
            harness.wait_for(lambda: not self.x.windows(pid=pid), what=f"the window of {pid} to go")
        set_dpi(self.x, dpi)
        prog = harness.Program([os.path.join(self.cd.root, "start")], self.x, cwd=self.cd.root,
                               env={"CDSTART_RECORDER_LOG": self.cd.log})
        self.started.append(prog.pid)
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2:] == size, what=f"the window at {size}")
        return prog, win

    def raised(self, win, left, top, width, height, line):
        """A raised frame: `line` rows of highlight on top, `line` rows of shadow at the bottom,
        and the row inside each edge neither."""
        sx, sy = win.to_screen(left + 2 * line, top)
        rows = self.x.pixels(sx, sy, 10, height)
        edge = lambda r, colour: all(p == colour for p in rows[r])
        return (all(edge(r, HIGHLIGHT) for r in range(line)) and not edge(line, HIGHLIGHT)
                and all(edge(height - 1 - r, SHADOW) for r in range(line))
                and not edge(height - 1 - line, SHADOW))

    def caption_height(self, win, scale):
        """The ink height of entry 1's caption ("Werkzeug starten", at 50, 104 logical)."""
        # The window shows the black beneath it until its first paint: wait for the caption on
        # its background.
        def caption():
            rows = ink_rows(self.x, win, 50 * scale, 100 * scale, 100 * scale, 24 * scale)
            return rows if rows and len(rows) < 24 * scale else None
        rows = harness.wait_for(caption, what="entry 1's caption on its background")
        return rows[-1] - rows[0] + 1

    def test_double_size_at_192_dpi(self):
        prog, win = self.start(96, (584, 422))
        height_at_96 = self.caption_height(win, 1)
        prog.stop()

        prog, win = self.start(192, (1168, 844))
        # Entry 1 of count "3" covers rows 91 to 134: its zone begins at device row 182. One row
        # above it the frame stays down, on the row it shows.
        self.x.move(*win.to_screen(300, 181))
        self.x.move(*win.to_screen(300, 220))
        harness.wait_for(lambda: self.raised(win, 52, 180, 490, 90, 2), what="entry 1's frame")
        self.x.move(*win.to_screen(300, 181))
        harness.wait_for(lambda: not self.raised(win, 52, 180, 490, 90, 2),
                         what="entry 1's frame to go down above its zone")
        self.x.move(*win.to_screen(300, 182))
        harness.wait_for(lambda: self.raised(win, 52, 180, 490, 90, 2),
                         what="entry 1's frame at its zone's first row")
        # Its help line in navy at the doubled place of the help box.
        sx, sy = win.to_screen(608, 636)
        harness.wait_for(lambda: any(p[2] > p[0] + 60 for row in self.x.pixels(sx, sy, 200, 28)
                                     for p in row), what="the navy help line")
        height_at_192 = self.caption_height(win, 2)
        self.assertGreaterEqual(height_at_192, 2 * height_at_96 - 2, (height_at_96, height_at_192))
        self.assertLessEqual(height_at_192, 2 * height_at_96 + 2, (height_at_96, height_at_192))
        if os.environ.get("CDSTART_SCREENSHOT"):
            self.x.screenshot(os.environ["CDSTART_SCREENSHOT"])

        # The close zone at its doubled place closes the menu.
        self.x.move(*win.to_screen(1080, 584))
        harness.wait_for(lambda: self.raised(win, 1004, 568, 160, 40, 2), what="the close frame")
        win.click(1080, 584)
        self.assertEqual(prog.wait_exit(), 0)

    def test_licence_link_whole_at_120_dpi(self):
        """At 125 % the licence link shows its whole caption from the start: its grey ink spans
        the same columns before any hover as after the pointer has been on it and left."""
        prog, win = self.start(120, (730, 528))
        left, top, width, height = 370, 476, 145, 30  # the link's zone, 296..412 x 381..405 logical

        def grey_columns():
            sx, sy = win.to_screen(left, top)
            rows = self.x.pixels(sx, sy, width, height)
            # Until the zone is painted it shows the black beneath: black is no grey ink.
            if any(p == (0, 0, 0) for row in rows for p in row):
                return None
            cols = [x for x in range(width)
                    if any(max(p) < 200 and max(p) - min(p) < 24 for p in (row[x] for row in rows))]
            blue = any(p[2] > p[0] + 80 for row in rows for p in row)
            return None if blue or not cols else (cols[0], cols[-1])

        def settled():
            """The grey columns once two looks a fifth of a second apart agree."""
            first = grey_columns()
            time.sleep(0.2)
            return first if first is not None and first == grey_columns() else None

        self.x.move(3, 3)
        harness.wait_for(lambda: ink_rows(self.x, win, 62, 125, 125, 30), what="the first paint")
        before = harness.wait_for(settled, what="the grey link")
        self.x.move(*win.to_screen(440, 490))
        sx, sy = win.to_screen(left, top)
        harness.wait_for(lambda: any(p[2] > p[0] + 80 for row in self.x.pixels(sx, sy, width, height)
                                     for p in row), what="the link in blue under the pointer")
        self.x.move(3, 3)
        after = harness.wait_for(grey_columns, what="the link grey again")
        self.assertEqual(before, after, "the caption's ink before the first hover and after it")
        self.assertGreater(after[1] - after[0], 100, "the whole caption, about 94 logical pixels")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""`cdstart preview` against the menu itself: the picture it writes must hold exactly the
pixels that the running `start` shows on the screen for the same CD, pointer and mode, since
both come from the same window classes, back-end and fonts."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import sample_cd  # noqa: E402

MAIN = (584, 422)
MAIN_DEBUG = (584, 556)
SUB = (520, 380)
MAIN_REST = (560, 40)  # where the preview rests the pointer when no entry is hovered


class PreviewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer()
        cls.addClassCleanup(cls.x.stop)
        cls.dir = tempfile.mkdtemp(prefix="cdstart-preview-")
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        cls.cd = sample_cd.stage(os.path.join(cls.dir, "cd"))

    def preview(self, *args, own_display=False):
        """Runs the preview; returns (width, height, pixels) of the picture it wrote."""
        out = os.path.join(self.dir, "preview.png")
        env = dict(self.x.env)
        if own_display:
            del env["DISPLAY"]
        result = subprocess.run([harness.tool("cdstart"), "preview", self.cd, "--out", out, *args],
                                env=env, capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))
        return sample_cd.read_png(out)

    def start(self, *args):
        prog = harness.Program([os.path.join(self.cd, "start"), *args], self.x, cwd=self.cd)
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == MAIN[0], what="the main window's size")
        return prog, win

    def screen(self, left, top, width, height):
        data = subprocess.run([harness.tool("xprobe"), "pixels", str(left), str(top), str(width),
                               str(height)], env=self.x.env, capture_output=True, check=True,
                              timeout=harness.DEFAULT_TIMEOUT).stdout
        header = re.match(rb"P6\n(\d+) (\d+)\n255\n", data)
        return data[header.end():]

    def assert_shows(self, win, picture, what):
        """Waits until the window's pixels on the screen are the picture's."""
        width, height, pixels = picture
        self.assertEqual((win.geometry()[2], win.geometry()[3]), (width, height), what)
        left, top = win.to_screen(0, 0)
        last = {}

        def same():
            last["shown"] = self.screen(left, top, width, height)
            return last["shown"] == pixels

        try:
            harness.wait_for(same, what=what)
        except harness.WaitTimeout:
            shown = last.get("shown", b"")
            differ = [i // 3 for i in range(0, min(len(shown), len(pixels)), 3)
                      if shown[i:i + 3] != pixels[i:i + 3]]
            first = f" first at {differ[0] % width}, {differ[0] // width}" if differ else ""
            self.fail(f"{what}: {len(differ)} pixels differ{first}")

    # ---------------------------------------------------------------------------------------
    def test_main_window_on_a_private_display(self):
        picture = self.preview(own_display=True)
        self.assertEqual(picture[:2], MAIN)
        _, win = self.start()
        self.x.move(*win.to_screen(*MAIN_REST))
        self.assert_shows(win, picture, "the main window as the preview drew it")

    def test_hovered_entry(self):
        _, win = self.start()
        # Anzahl=4: entry 2's zone is rows 126-159.
        self.x.move(*win.to_screen(148, 142))
        self.assert_shows(win, self.preview("--hover", "2"), "entry 2 raised with its help line")

    def test_sub_menu(self):
        prog, win = self.start()
        sub = sample_cd.open_sub_menu(self.x, prog, win)
        self.assert_shows(sub, self.preview("--submenu"), "the sub-menu as the preview drew it")

    def test_debug_mode(self):
        _, win = self.start("-d")
        harness.wait_for(lambda: win.geometry()[3] == MAIN_DEBUG[1], what="the debug height")
        self.x.move(*win.to_screen(*MAIN_REST))
        self.assert_shows(win, self.preview("--debug"), "the debug window with its coordinates")

    def test_jpeg_and_the_program_name(self):
        png = self.preview("--program", "start.exe")
        out = os.path.join(self.dir, "preview.jpg")
        result = subprocess.run([harness.tool("cdstart"), "preview", self.cd, "--out", out], env=self.x.env,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as f:
            jpeg = f.read()
        self.assertEqual(jpeg[:3], b"\xff\xd8\xff", "a JPEG file")
        self.assertIn(f"wrote {out} ({MAIN[0]} x {MAIN[1]})".encode(), result.stdout)
        self.assertEqual(png[:2], MAIN)
        # A PNG is compressed: far below the 3 bytes of each pixel.
        self.assertLess(os.path.getsize(os.path.join(self.dir, "preview.png")), MAIN[0] * MAIN[1])

    def test_the_systems_texts_come_in_the_users_language(self):
        # The custom picture is looked up in the current folder, where there is none: the
        # loader's message ends in the system's description of the failure.
        cd = os.path.join(self.dir, "custom")
        os.makedirs(cd, exist_ok=True)
        with open(os.path.join(cd, "start.ini"), "wb") as f:
            f.write(b"[BACK]\r\nback=custom\r\n")
        env = harness.locale_env(self.x.env, LANG="de_DE.UTF-8")
        result = subprocess.run([harness.tool("cdstart"), "preview", cd, "--out",
                                 os.path.join(self.dir, "custom.png")], env=env, cwd=cd,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.decode("utf-8"),
                         r'message box on the way: "Datei .*xtra\.jpg kann nicht ge\u00f6ffnet '
                         r'werden\. Datei oder Verzeichnis nicht gefunden"')

    def test_scaled(self):
        """At a factor the picture is the window at that many times its size; without one, at
        its own."""
        for scale, size in (("2", (1168, 844)), ("1.5", (876, 633))):
            width, height, pixels = self.preview("--scale", scale, "--hover", "1")
            self.assertEqual((width, height), size, scale)
        plain = self.preview("--hover", "1")
        self.assertEqual(plain[:2], MAIN)

    def test_refusals(self):
        for ext in ("bmp", "gif", "png.txt"):
            out = os.path.join(self.dir, "refused." + ext)
            result = subprocess.run([harness.tool("cdstart"), "preview", self.cd, "--out", out],
                                    env=self.x.env, capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 2, ext)
            self.assertIn(b"PNG (.png) or JPEG (.jpg)", result.stderr)
            self.assertFalse(os.path.exists(out), ext)
        for args, code in ((["--hover", "7"], 2), (["--hover", "5"], 1), (["--bogus"], 2),
                           (["--scale", "0.5"], 2), (["--scale", "2x"], 2), (["--scale", "nan"], 2)):
            out = os.path.join(self.dir, "refused.png")
            result = subprocess.run([harness.tool("cdstart"), "preview", self.cd, "--out", out, *args],
                                    env=self.x.env, capture_output=True, timeout=60)
            self.assertEqual(result.returncode, code, (args, result.stderr))
        result = subprocess.run([harness.tool("cdstart"), "preview", self.cd], env=self.x.env,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 2, "--out is required")
        # Into a folder that is not there, named as the author named it.
        out = os.path.join(self.dir, "Ελένη", "menü.png")
        result = subprocess.run([harness.tool("cdstart"), "preview", self.cd, "--out", out], env=self.x.env,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode("utf-8"), f"cdstart preview: cannot write {out}\n")


if __name__ == "__main__":
    unittest.main()

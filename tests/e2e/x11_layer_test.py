#!/usr/bin/env python3
"""End-to-end tests of the X11 back-end of the window layer.

They run the demo form (tests/tools/src/layer_demo.cpp) under a private Xvfb, drive it with
real pointer and key events, read back the pixels it drew and check what the framework
reported on the demo's standard output. The demo's layout is described at the top of its
source; the coordinates below are its client coordinates.
"""

import os
import platform
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BTN_FACE = (212, 208, 200)
BTN_HIGHLIGHT = (255, 255, 255)
BTN_SHADOW = (128, 128, 128)
WHITE = (255, 255, 255)
FORM_W, FORM_H = 480, 300
BUTTON_LEFT = {"Klick": 10, "Meldung": 100, "Cursor": 190, "Dialog": 280, "Ende": 370}
EMPTY_SPOT = (400, 100)  # client point on no control


def presses(lines):
    """The button messages among the demo's lines (moves, 512, come as the pointer goes)."""
    return [l for l in lines if l.startswith("wndproc") and not l.startswith("wndproc 512 ")]


def button(name):
    return BUTTON_LEFT[name] + 40, 272


def near(actual, expected, tolerance=8):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def dark(rgb):
    return sum(rgb) < 3 * 100


class LayerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer(1024, 768, 24)
        cls.addClassCleanup(cls.x.stop)
        cls.tmp = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.tmp.cleanup)
        cls.card = os.path.join(cls.tmp.name, "card.jpg")
        subprocess.run([harness.tool("makejpeg"), cls.card, "160", "120"], check=True)

    def start(self, *args, env=None):
        """Starts the demo; returns it and its window once it is shown and active."""
        demo = harness.Program([harness.tool("layer_demo"), *args], self.x, env=env)
        self.addCleanup(demo.stop)
        window = demo.window()
        demo.wait_line("activate")
        return demo, window

    def wait_pixel(self, window, cx, cy, expected, tolerance=0):
        sx, sy = window.to_screen(cx, cy)
        return harness.wait_for(lambda: near(self.x.pixel(sx, sy), expected, tolerance),
                                what=f"pixel {cx},{cy} to be {expected}")

    def bounds(self, demo, name):
        m = demo.wait_line(rf"bounds {name} (-?\d+) (-?\d+) (\d+) (\d+)")
        return tuple(int(v) for v in m.groups())

    # --- the window --------------------------------------------------------------------------
    def test_window_is_centred_borderless_fixed_and_named(self):
        demo, win = self.start()
        self.assertEqual(win.geometry(),
                         ((1024 - FORM_W) // 2, (768 - FORM_H) // 2, FORM_W, FORM_H))
        self.assertEqual(win.prop("WM_NAME"), '"Ebenen-Demo \u00e4"')
        self.assertEqual(win.prop_type("WM_NAME"), "STRING")
        self.assertEqual(win.prop("_NET_WM_NAME"), '"Ebenen-Demo \u00e4"')
        self.assertEqual(win.prop("WM_CLASS"), '"layer_demo", "Cdstart"')
        self.assertEqual(win.numbers("_NET_WM_PID"), [demo.pid])
        self.assertEqual(win.numbers("_MOTIF_WM_HINTS"), [2, 0, 0, 0, 0])
        hints = win.x.output(["xprop", "-id", str(win.id), "WM_NORMAL_HINTS"])
        self.assertIn(f"minimum size: {FORM_W} by {FORM_H}", hints)
        self.assertIn(f"maximum size: {FORM_W} by {FORM_H}", hints)
        icon = win.numbers("_NET_WM_ICON")
        self.assertEqual(icon[:2], [32, 32])
        self.assertEqual(len(icon), 2 + 32 * 32)
        self.assertEqual(icon[2], 0xFF00C8C8)  # opaque, the demo icon's top-left colour

    # --- drawing -----------------------------------------------------------------------------
    def test_controls_are_drawn(self):
        demo, win = self.start(self.card)
        self.wait_pixel(win, 300, 200, BTN_FACE)
        screen = win.geometry()
        shot_dir = os.environ.get("CDSTART_SCREENSHOT_DIR")
        if shot_dir:
            self.x.screenshot(os.path.join(shot_dir, "x11_layer_demo.png"))

        # The JPEG card, decoded and drawn at 10,10: one colour per quarter.
        for (cx, cy), colour in {(50, 40): (220, 30, 30), (130, 40): (30, 160, 60),
                                 (50, 100): (40, 60, 200), (130, 100): (240, 220, 40)}.items():
            with self.subTest(picture=(cx, cy)):
                self.assertTrue(near(self.x.pixel(*win.to_screen(cx, cy)), colour),
                                self.x.pixel(*win.to_screen(cx, cy)))

        # The raised bevel at 10,140, 160 x 40: light top and left, dark bottom and right (the
        # top-right and bottom-left corners dark), the inside left unpainted.
        for (cx, cy), colour in {(10, 140): BTN_HIGHLIGHT, (90, 140): BTN_HIGHLIGHT,
                                 (10, 160): BTN_HIGHLIGHT, (169, 140): BTN_SHADOW,
                                 (169, 160): BTN_SHADOW, (90, 179): BTN_SHADOW,
                                 (10, 179): BTN_SHADOW, (90, 160): BTN_FACE,
                                 (90, 180): BTN_FACE}.items():
            with self.subTest(bevel=(cx, cy)):
                self.assertEqual(self.x.pixel(*win.to_screen(cx, cy)), colour)

        # Lines are the font size plus 3: 16 for the 13-pixel fonts, 12 for Verdana 9; the
        # bold label wraps at its width of 150 onto two lines.
        left, top, width, height = self.bounds(demo, "mnemonic")
        self.assertEqual((left, top, height), (190, 10, 16))
        self.assertEqual(self.bounds(demo, "wrapped")[3], 32)
        self.assertLessEqual(self.bounds(demo, "wrapped")[2], 150)
        self.assertEqual(self.bounds(demo, "small")[3], 12)

        # The white label fills exactly its auto-sized rectangle.
        rows = self.x.pixels(screen[0] + left - 1, screen[1] + top, width + 2, height)
        self.assertEqual(rows[0][1], WHITE)
        self.assertEqual(rows[0][width], WHITE)
        self.assertEqual(rows[0][0], BTN_FACE)
        self.assertEqual(rows[0][width + 1], BTN_FACE)

        # "&Mnemonik && mehr": the lowest row with ink is the mnemonic underline, a single run
        # under the first letter only ("&&" draws an ampersand and underlines nothing).
        inked = [r for r in range(height) if any(dark(p) for p in rows[r][1:width + 1])]
        underline = [c for c in range(width) if dark(rows[inked[-1]][c + 1])]
        self.assertGreaterEqual(len(underline), 6)
        self.assertLessEqual(underline[0], 1)
        self.assertEqual(underline, list(range(underline[0], underline[-1] + 1)))
        self.assertLess(underline[-1], width // 4)

    # --- input -------------------------------------------------------------------------------
    def test_presses_reach_wndproc_and_buttons(self):
        demo, win = self.start()
        cx, cy = EMPTY_SPOT
        n = len(demo.output())
        win.click(cx, cy)
        demo.wait_line(f"wndproc 514 {cx} {cy}", after=n)
        self.assertEqual(presses(demo.output()[n:]), [f"wndproc 513 {cx} {cy}", f"wndproc 514 {cx} {cy}"])
        # The move there came first, at once, where the pointer went.
        self.assertEqual([l for l in demo.output()[n:] if l.startswith("wndproc")][0], f"wndproc 512 {cx} {cy}")

        # The second press of a double click comes as 515, a third press is a single one
        # again. (Away from the last press, which would pair with the first of these.)
        cy += 50
        n = len(demo.output())
        win.click(cx, cy, repeat=3)
        messages = lambda: presses(demo.output()[n:])
        harness.wait_for(lambda: len(messages()) >= 6, what="three presses and releases")
        self.assertEqual(messages(), [f"wndproc {m} {cx} {cy}"
                                      for m in (513, 514, 515, 514, 513, 514)])

        # A press on a push button is the button's: OnClick, and nothing for WndProc.
        n = len(demo.output())
        win.click(*button("Klick"))
        demo.wait_line("click", after=n)
        self.assertFalse(presses(demo.output()[n:]))

    def test_keys_reach_the_focused_button_and_mnemonics(self):
        demo, win = self.start()
        win.click(*button("Klick"))  # gives it the focus
        demo.wait_line("click")
        for keys in (["alt+k"], ["Return"], ["space"]):
            with self.subTest(keys=keys):
                n = len(demo.output())
                self.x.key(*keys)
                demo.wait_line("click", after=n)

    def test_end_button_closes_the_program(self):
        demo, win = self.start()
        win.click(*button("Ende"))
        self.assertEqual(demo.wait_exit(), 0)
        self.assertEqual(demo.output()[-1], "exit")

    # --- modal windows -----------------------------------------------------------------------
    def test_message_box(self):
        demo, win = self.start()
        title = "^layer_demo$"  # the application title: the executable's name
        closers = {
            "Enter": lambda box: self.x.key("Return"),
            "Space": lambda box: self.x.key("space"),
            "Escape": lambda box: self.x.key("Escape"),
            "OK": lambda box: box.click(box.geometry()[2] // 2, box.geometry()[3] - 12 - 11),
            "close box": lambda box: box.close(),
        }
        fx, fy, fw, fh = win.geometry()
        harness.wait_for(lambda: self.x.pixel(fx + 300, fy + 200) == BTN_FACE, what="painting")
        before = self.x.pixels(fx, fy, fw, fh)
        for how, close in closers.items():
            with self.subTest(closed_by=how):
                n = len(demo.output())
                win.click(*button("Meldung"))
                box = self.x.window(title)
                bx, by, bw, bh = box.geometry()
                self.assertLessEqual(abs(bx - (1024 - bw) // 2), 1)
                self.assertLessEqual(abs(by - (768 - bh) // 2), 1)
                # Two lines (CR LF is one break) of 16 pixels above the button.
                self.assertEqual(bh, 12 + 2 * 16 + 14 + 23 + 12)

                # Timers go on while the box is open; the form behind takes no input.
                ticks = len([l for l in demo.output() if l.startswith("tick")])
                harness.wait_for(lambda: len([l for l in demo.output()
                                              if l.startswith("tick")]) >= ticks + 2,
                                 what="two ticks while the box is open")
                boxed = len(demo.output())
                win.click(*button("Klick"))
                win.click(*EMPTY_SPOT)
                close(box)
                demo.wait_line("message closed", after=n)
                harness.wait_for(lambda: not self.x.windows(name=title), what="the box to go")
                during = demo.output()[n:]
                self.assertFalse([l for l in during if l == "click"] + presses(during), during)
                boxed_lines = demo.output()[boxed:]
                boxed_lines = boxed_lines[:boxed_lines.index("message closed")]
                self.assertFalse([l for l in boxed_lines if l.startswith("wndproc")], during)
                # Closing the box activates the form again, and the form repaints what the
                # box covered.
                demo.wait_line("activate", after=n)
                under = lambda: [row[bx - fx:bx - fx + bw]
                                 for row in self.x.pixels(fx, by, fw, bh)]
                expected = [row[bx - fx:bx - fx + bw] for row in before[by - fy:by - fy + bh]]
                harness.wait_for(lambda: under() == expected, what="the covered area repainted")

    def test_modal_dialog(self):
        demo, win = self.start()
        win.click(*button("Dialog"))
        dialog = self.x.window("^Dialog")
        self.assertEqual(dialog.prop("_NET_WM_NAME"), '"Dialog \u20ac"')
        self.assertEqual(dialog.prop_type("WM_NAME"), "UTF8_STRING")
        # Close box and move only; border, title and window menu.
        self.assertEqual(dialog.numbers("_MOTIF_WM_HINTS"), [3, 32 | 4, 2 | 8 | 16, 0, 0])
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", dialog.prop("_NET_WM_WINDOW_TYPE"))
        transient = self.x.output(["xprop", "-id", str(dialog.id), "WM_TRANSIENT_FOR"])
        self.assertIn(f"window id # {hex(win.id)}", transient)
        dx, dy, dw, dh = dialog.geometry()
        wx, wy, ww, wh = win.geometry()
        self.assertEqual((dx, dy), (wx + (ww - dw) // 2, wy + (wh - dh) // 2))

        n = len(demo.output())
        win.click(*button("Klick"))
        dialog.close()
        demo.wait_line("modal closed", after=n)
        self.assertNotIn("click", demo.output()[n:])
        self.assertFalse(dialog.mapped())

        # The form takes input again, and the keyboard focus came back to it (the pointer is
        # off the form, so keys reach it only through the focus).
        self.x.move(5, 5)
        n = len(demo.output())
        self.x.key("alt+k")
        demo.wait_line("click", after=n)
        n = len(demo.output())
        win.click(*button("Klick"))
        demo.wait_line("click", after=n)

    # --- cursor ------------------------------------------------------------------------------
    def test_cursor_shapes(self):
        # Without a cursor theme the shapes come from the server's cursor font: still images
        # (a themed hour-glass is animated, so its image changes while it is shown).
        demo, win = self.start(env={"XCURSOR_PATH": self.tmp.name})
        self.x.move(*win.to_screen(*button("Cursor")))
        default = self.x.cursor()
        seen = [default]
        for name in ("crHourGlass", "crHandPoint", "crDefault"):
            with self.subTest(cursor=name):
                n = len(demo.output())
                win.click(*button("Cursor"))
                demo.wait_line(f"cursor {name}", after=n)
                if name == "crDefault":
                    harness.wait_for(lambda: self.x.cursor() == default,
                                     what="the default cursor again")
                else:
                    seen.append(harness.wait_for(
                        lambda: (c := self.x.cursor()) not in seen and c, what=f"{name} shown"))

    # --- pictures ----------------------------------------------------------------------------
    def test_bad_pictures_are_errors_not_crashes(self):
        with open(self.card, "rb") as f:
            good = f.read()
        corrupt = bytearray(good)
        corrupt[2:40] = bytes(range(38))  # the header's markers overwritten
        cases = {
            "empty.jpg": (b"", r"picture error: JPEG-Fehler #\d+"),
            "truncated.jpg": (good[:len(good) // 2], r"picture error: JPEG-Fehler #\d+"),
            "corrupt.jpg": (bytes(corrupt), r"picture error: JPEG-Fehler #\d+"),
            "missing.jpg": (None, r"picture error: Datei .*missing\.jpg kann nicht "
                                  r"ge\u00f6ffnet werden\..*"),
        }
        for name, (data, message) in cases.items():
            with self.subTest(picture=name):
                path = os.path.join(self.tmp.name, name)
                if data is not None:
                    with open(path, "wb") as f:
                        f.write(data)
                demo, win = self.start(path)
                demo.wait_line(message)
                # The form still comes up, with the built-in card in place of the picture.
                self.wait_pixel(win, 50, 40, (0, 200, 200))
                self.assertIsNone(demo.proc.poll())
                demo.stop()

    # --- waiting -----------------------------------------------------------------------------
    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_idle_program_sleeps_in_poll_until_the_next_timer(self):
        poll = 7

        def blocked_in_poll(demo):
            call = demo.syscall()
            if not call or call[0] != poll:
                return None
            return (call[3] & 0xFFFFFFFF) - ((call[3] & 0x80000000) << 1)  # the int timeout

        demo, _ = self.start("--no-timer")
        self.assertEqual(harness.wait_for(lambda: blocked_in_poll(demo) == -1 and -1,
                                          what="a poll without timeout"), -1)
        demo.stop()

        # With the 250 ms timer the wait lasts until its next tick, not a busy loop.
        demo, _ = self.start()
        harness.wait_for(lambda: (t := blocked_in_poll(demo)) is not None and 100 < t <= 250,
                         what="a poll waiting for the next tick")

    def test_without_a_display_the_program_says_so(self):
        result = subprocess.run([harness.tool("layer_demo")], capture_output=True,
                                        env=dict(os.environ, DISPLAY=":65000"), timeout=10)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"cannot open display", result.stderr)


if __name__ == "__main__":
    unittest.main()

"""Two monitors side by side on one X screen of 3840 x 1080: an Xorg server with the dummy
video driver (Xvfb cannot lay monitors out), its monitors set with `xrandr --setmonitor`. The
menu is centred on the primary monitor (the first where none is primary), and the information
dialog's screen row is that monitor's size."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import menu_test

XORG_CONF = """Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "3840x1080" 173.00 3840 4088 4496 5152 1080 1083 1093 1120 -hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "3840x1080"
    Virtual 3840 1080
  EndSubSection
EndSection
"""

DUMMY_DRIVER = "/usr/lib/xorg/modules/drivers/dummy_drv.so"
LEFT = "1920/508x1080/286+0+0"
RIGHT = "1920/508x1080/286+1920+0"


class MonitorsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("Xorg") or not os.path.exists(DUMMY_DRIVER):
            raise unittest.SkipTest("Xorg with the dummy driver is not installed (scripts/setup)")
        cls.dir = tempfile.mkdtemp(prefix="cdstart-xorg-")
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        conf = os.path.join(cls.dir, "xorg.conf")
        with open(conf, "w") as f:
            f.write(XORG_CONF)
        os.makedirs(os.path.join(cls.dir, "conf.d"))
        cls.x = harness.XServer(3840, 1080, command=lambda fd: [
            "Xorg", "-displayfd", str(fd), "-config", conf, "-configdir", os.path.join(cls.dir, "conf.d"),
            "-logfile", os.path.join(cls.dir, "xorg.log"), "-nolisten", "tcp", "-noreset",
            "-novtswitch", "-keeptty"], timeout=30)
        cls.addClassCleanup(cls.x.stop)

    def set_monitors(self, *monitors):
        """Replaces the user-defined monitors by (name, geometry, outputs) triples; a name
        starting with "*" marks the primary one."""
        listing = self.x.output(["xrandr", "--listmonitors"])
        for line in listing.splitlines()[1:]:
            name = line.split()[1].lstrip("+*")
            if name in ("LEFT", "RIGHT"):
                self.x.output(["xrandr", "--delmonitor", name])
        for name, geometry, outputs in monitors:
            self.x.output(["xrandr", "--setmonitor", name, geometry, outputs])

    def start_menu(self):
        """The menu of a new sample CD, once its window has its size."""
        _, prog = menu_test.sample_menu(self, self.x)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window's size")
        return prog, win

    def test_the_menu_and_the_screen_row_take_the_primary_monitor(self):
        cases = [
            ("one monitor across the screen", [], (0, 3840)),
            ("two, none primary: the first", [("LEFT", LEFT, "DUMMY0"), ("RIGHT", RIGHT, "none")], (0, 1920)),
            ("two, the right one primary", [("LEFT", LEFT, "none"), ("*RIGHT", RIGHT, "DUMMY0")], (1920, 1920)),
        ]
        for what, monitors, (left, width) in cases:
            with self.subTest(what):
                self.set_monitors(*monitors)
                rows = subprocess.run([harness.tool("cdstart"), "sysinfo"], env=self.x.env,
                                      capture_output=True, check=True, timeout=30).stdout.decode()
                self.assertIn(f"Grafikaufl\xf6sung: {width}x1080\n", rows)

                prog, win = self.start_menu()
                self.assertEqual(win.geometry()[:2], (left + (width - 584) // 2, (1080 - 422) // 2))
                menu_test.MenuTest.close_menu(self, prog, win)

    def test_a_message_box_opens_over_the_menu_on_its_monitor(self):
        """The menu moved from the primary monitor on the right to the left one: the box of a
        missing document opens centred over it there."""
        self.set_monitors(("LEFT", LEFT, "none"), ("*RIGHT", RIGHT, "DUMMY0"))
        prog, win = self.start_menu()
        self.x.output(["xdotool", "windowmove", str(win.id), "300", "200"])
        harness.wait_for(lambda: win.geometry()[:2] == (300, 200), what="the menu on the left monitor")
        self.hover(win, 150, 155)
        self.wait_frame(win, 26, 135, 245, 45, "entry 2's frame")
        win.click(150, 155)
        ids = harness.wait_for(lambda: [w for w in self.x.windows(pid=prog.pid) if w != win.id],
                               what="the message box")
        box = harness.Window(self.x, ids[0])
        bx, by, bw, bh = harness.wait_for(lambda: box.geometry() if box.geometry()[2] > 1 else None,
                                          what="the box's size")
        self.assertLessEqual(abs(bx - (300 + (584 - bw) // 2)), 1, (bx, bw))
        self.assertLessEqual(abs(by - (200 + (422 - bh) // 2)), 1, (by, bh))
        self.x.key("Return")
        harness.wait_for(lambda: box.id not in self.x.windows(pid=prog.pid), what="the box to close")
        menu_test.MenuTest.close_menu(self, prog, win)

    # The frame helpers of the menu test, for close_menu.
    hover = menu_test.MenuTest.hover
    wait_frame = menu_test.MenuTest.wait_frame
    frame_raised = menu_test.MenuTest.frame_raised


if __name__ == "__main__":
    unittest.main()

"""Soak: the real `start -d` on a CD whose every target is a recorder, driven at random for a
while with real pointer moves and presses over the main window, the sub-menu and the information
dialog. It checks that the program never dies, that every press on a launch zone whose frame
was raised starts exactly one program (the right one) and every other press none, that message
boxes come and go, that resident memory, open files and threads stay flat after a warm-up, and
that the close zone ends the program with exit code 0.

CDSTART_SOAK_SECONDS sets how long the random part runs (60 s by default; scripts/soak sets
it), CDSTART_SOAK_SEED the seed of the random choices (printed, so a run can be repeated).
The run is bounded in time and in the number of actions; every wait has a timeout.
"""

import os
import random
import sys
import time
import unittest

import harness
from recorder_cd import RecorderCd, raised, raw_pixels

SECONDS = float(os.environ.get("CDSTART_SOAK_SECONDS", "60"))
SEED = int(os.environ.get("CDSTART_SOAK_SEED", str(int(time.time() * 1000) % 1000000)))
RSS_ALLOWANCE_KB = 2048
LAUNCH_TIMEOUT = 15.0
# Two presses closer than this in time and space make a double click (as the back-ends count).
DOUBLE_CLICK_TIME = 0.6
DOUBLE_CLICK_DISTANCE = 5

START_INI = """[BACK]
back=zempa
[HEADER]
header=Dauertest
[VIEWER]
Viewer=on
[DEMO]
Demo=on
[BUTTONS]
Anzahl=6
[BUTTON1]
Name=Eins
Pfad=Tools
Datei=recorder eins "zwei drei"
[ButtON2]
Name=Zwei
Pfad=.\\Tools
Datei=werkzeug.exe /zwei
[ButtON3]
Name=Drei
Pfad=Werk zeug
Datei=recorder drei
[ButtON4]
Name=Fehlt
Pfad=Tools
Datei=fehlt.pdf
[ButtON5]
Name=Fuenf
Pfad=Tools
Datei=recorder fuenf
[ButtON6]
Name=Sechs
Pfad=Tools
Datei=recorder
"""

VIEWER_INI = """[BUTTONS]
Anzahl=6
[BUTTON1]
Name=S1
Pfad=Eins
Datei=recorder
[ButtON2]
Name=S2
Pfad=Zwei
Datei=Mein Setup
[ButtON3]
Name=S3
Pfad=Eins
Datei=fehlt.exe
[ButtON4]
Name=S4
Pfad=Vier
Datei=recorder
[ButtON5]
Name=S5
Pfad=Eins
Datei=recorder
[ButtON6]
Name=S6
Pfad=Sechs
Datei=recorder
"""


class Zone:
    """A rectangle of window pixels (bounds inclusive) and what a press there should do."""

    def __init__(self, name, x0, x1, y0, y1, frame=None, launch=None, box=False):
        self.name, self.x0, self.x1, self.y0, self.y1 = name, x0, x1, y0, y1
        self.frame = frame      # (left, top, width, height) of its hover frame
        self.launch = launch    # the log line a press gives: [program, arguments...]
        self.box = box          # a press is refused with a message box

    def holds(self, x, y, margin=0):
        return (self.x0 - margin <= x <= self.x1 + margin and
                self.y0 - margin <= y <= self.y1 + margin)

    def point(self, rng):
        return rng.randint(self.x0 + 2, self.x1 - 2), rng.randint(self.y0 + 2, self.y1 - 2)


def main_zones(cd):
    zones = []
    slots = {1: [cd.path("Tools/recorder"), "eins", "zwei drei"],
             2: [cd.path("Tools/werkzeug.exe"), "/zwei"],
             3: [cd.path("Werk zeug/recorder"), "drei"],
             4: None,
             5: [cd.path("Tools/recorder"), "fuenf"],
             6: [cd.path("Tools/recorder")]}
    for k, launch in slots.items():
        top = 90 + 30 * (k - 1)
        zones.append(Zone(f"entry {k}", 27, 270, top + 1, top + 29, frame=(26, top, 245, 30),
                          launch=launch, box=launch is None))
    zones.append(Zone("demo", 27, 264, 271, 282, frame=(26, 270, 245, 18),
                      launch=[cd.path("demo/setup.exe"), "-d"]))  # the debug mode passes itself on
    zones.append(Zone("Zusatzsoftware", 27, 282, 285, 300, frame=(26, 286, 245, 18)))
    zones.append(Zone("licence", 305, 412, 385, 403, launch=[cd.path("lizenz/lizenz.txt")]))
    zones.append(Zone("Info", 556, 580, 432, 456))
    return zones


def sub_zones(cd):
    zones = []
    slots = {1: [cd.path("Viewer/Eins/recorder")], 2: [cd.path("Viewer/Zwei/Mein Setup")],
             3: None, 4: [cd.path("Viewer/Vier/recorder")], 5: [cd.path("Viewer/Eins/recorder")],
             6: [cd.path("Viewer/Sechs/recorder")]}
    for k, launch in slots.items():
        top = 100 + 32 * (k - 1)
        zones.append(Zone(f"sub-menu entry {k}", 151, 379, top + 1, top + 31,
                          frame=(151, top, 225, 32), launch=launch, box=launch is None))
    return zones


MAIN_CLOSE = Zone("close", 503, 581, 285, 301, frame=(502, 284, 80, 20))
# The sub-menu's close zone reaches to x = 522, past the window's right edge (519).
SUB_CLOSE = Zone("sub-menu close", 449, 519, 304, 322, frame=(448, 302, 75, 20))
DIALOG_BUTTON = Zone("Schliessen", 212, 360, 302, 326)


class Soak:
    def __init__(self, test, x, cd, prog, rng):
        self.t, self.x, self.cd, self.prog, self.rng = test, x, cd, prog, rng
        self.main = prog.window()
        harness.wait_for(lambda: self.main.geometry()[2:] == (584, 556), what="the debug-mode main window")
        self.main_zones = main_zones(cd)
        self.sub_zones = sub_zones(cd)
        self.expected = []          # the launch log as it must be
        self.counts = {}
        self.samples = []           # (rss kB, fds, threads) taken in the main window's idle state
        self.deadline = None        # when the random part ends; a window open then is closed
        self.last_press = None      # (time, screen x, screen y) of the last press

    # --- what the screen and the process show ----------------------------------------------
    def licence_hover(self):
        # The hovered link is drawn in pure blue, the plain one in gray.
        label = raw_pixels(self.x, self.main, 305, 385, 90, 14)
        return any(label[i:i + 3] == b"\x00\x00\xff" for i in range(0, len(label), 3))

    def alive(self):
        code = self.prog.proc.poll()
        self.t.assertIsNone(code, f"the program died (code {code}); stderr: {self.prog.stderr()}")

    def sample(self):
        status = {}
        with open(f"/proc/{self.prog.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                status[key] = value.split()
        fds = []
        for fd in os.listdir(f"/proc/{self.prog.pid}/fd"):
            try:
                fds.append(os.readlink(f"/proc/{self.prog.pid}/fd/{fd}"))
            except OSError:
                pass
        self.samples.append((int(status["VmRSS"][0]), tuple(sorted(fds)), int(status["Threads"][0])))

    def time_up(self):
        return self.deadline is not None and time.monotonic() >= self.deadline

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    # --- one step ---------------------------------------------------------------------------
    def settle(self, win, zones, at, extra_hover=None):
        """Waits until the hover state matches the pointer: the frame of the zone under it
        raised and every other frame of the window down."""
        def matches():
            for z in zones:
                if z.frame and raised(self.x, win, z.frame) != (z is at):
                    return False
            if extra_hover is not None and extra_hover() != (at is not None and at.name == "licence"):
                return False
            return True

        harness.wait_for(matches, what=f"the hover state for {at.name if at else 'no zone'}")

    def move(self, win, x, y):
        self.x.move(*win.to_screen(x, y))

    def press(self, win, zone):
        """Presses where the pointer is; checks the launch or the message box it must give."""
        before = len(self.cd.launches())
        self.t.assertEqual(before, len(self.expected), "a launch arrived that no press asked for")
        known = set(self.x.windows(pid=self.prog.pid))
        self.count("press")
        self.keep_apart_from_last_press()
        self.x.click()
        if zone is not None and zone.launch is not None:
            self.expected.append(zone.launch)
            harness.wait_for(lambda: len(self.cd.launches()) >= len(self.expected), LAUNCH_TIMEOUT,
                             f"the launch of {zone.name}")
            got = self.cd.launches()
            self.t.assertEqual(got, self.expected, f"one launch, of {zone.name}")
            self.count("launch")
        elif zone is not None and zone.box:
            box = harness.wait_for(lambda: [w for w in self.x.windows(pid=self.prog.pid) if w not in known],
                                   LAUNCH_TIMEOUT, f"the message box of {zone.name}")[0]
            self.x.key("Return")
            harness.wait_for(lambda: box not in self.x.windows(pid=self.prog.pid), what="the box to close")
            self.count("message box")
        self.alive()

    def keep_apart_from_last_press(self):
        """A second press soon after the first on the same spot is a double click, which the
        menu rightly ignores; a user who wants two actions presses twice, slower."""
        here = self.x.pointer()
        if self.last_press is not None:
            then, lx, ly = self.last_press
            if abs(here[0] - lx) <= DOUBLE_CLICK_DISTANCE and abs(here[1] - ly) <= DOUBLE_CLICK_DISTANCE:
                harness.wait_for(lambda: time.monotonic() - then > DOUBLE_CLICK_TIME,
                                 timeout=DOUBLE_CLICK_TIME + 1, what="the double-click time to pass")
        self.last_press = (time.monotonic(), *here)

    def random_point(self, zones, avoid, size):
        """A point in a random zone, or anywhere in the window; never in `avoid` nor within two
        pixels of a zone's edge, where a one-pixel difference would change the expectation."""
        width, height = size
        while True:
            if self.rng.random() < 0.6:
                x, y = self.rng.choice(zones).point(self.rng)
            else:
                x, y = self.rng.randrange(width), self.rng.randrange(height)
            if any(z.holds(x, y, 2) for z in avoid):
                continue
            inside = [z for z in zones if z.holds(x, y)]
            if inside or not any(z.holds(x, y, 2) for z in zones):
                return x, y, inside[0] if inside else None

    def main_step(self):
        x, y, zone = self.random_point(self.main_zones, [MAIN_CLOSE], (584, 556))
        self.move(self.main, x, y)
        self.settle(self.main, self.main_zones + [MAIN_CLOSE], zone, self.licence_hover)
        # A tick has followed the pointer, so the program is back in its event loop with the
        # last press handled in full: the moment to measure.
        self.sample()
        if self.rng.random() < 0.2:
            self.count("move")
            return
        if zone is not None and zone.name == "Zusatzsoftware":
            self.x.click()
            self.sub_menu()
        elif zone is not None and zone.name == "Info":
            self.x.click()
            self.dialog()
        else:
            self.press(self.main, zone)

    def sub_menu(self, steps=None):
        sub = self.x.window("^ViewerForm$")
        harness.wait_for(lambda: sub.geometry()[2:] == (520, 520), what="the debug-mode sub-menu")
        self.count("sub-menu")
        done = 0
        while True:
            x, y, zone = self.random_point(self.sub_zones + [SUB_CLOSE], [], (520, 520))
            if done == steps or self.time_up():
                x, y = SUB_CLOSE.point(self.rng)
                zone = SUB_CLOSE
            self.move(sub, x, y)
            self.settle(sub, self.sub_zones + [SUB_CLOSE], zone)
            done += 1
            if zone is SUB_CLOSE:
                self.x.click()
                harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
                self.alive()
                return
            self.press(sub, zone)

    def dialog(self, steps=None):
        dialog = self.x.window("^Information$")
        self.count("dialog")
        done = 0
        while True:
            x, y = self.rng.randrange(540), self.rng.randrange(341)
            if DIALOG_BUTTON.holds(x, y, 2) and not DIALOG_BUTTON.holds(x, y):
                continue
            if done == steps or self.time_up() or (steps is None and self.rng.random() < 0.3):
                x, y = DIALOG_BUTTON.point(self.rng)
            done += 1
            dialog.click(x, y)
            if DIALOG_BUTTON.holds(x, y):
                harness.wait_for(lambda: not dialog.mapped(), what="the dialog to close")
                self.alive()
                return
            self.alive()

    def close(self):
        x, y = MAIN_CLOSE.point(self.rng)
        self.move(self.main, x, y)
        self.settle(self.main, self.main_zones + [MAIN_CLOSE], MAIN_CLOSE, self.licence_hover)
        self.x.click()
        code = self.prog.wait_exit(timeout=30)
        self.t.assertEqual(code, 0, f"exit code; stderr: {self.prog.stderr()}")

    # --- the run ----------------------------------------------------------------------------
    def warm_up(self):
        """Every kind of action once, so that everything the program keeps for the rest of the
        run (fonts, pictures, the desktop's lists) is in place before memory is measured."""
        for zone in self.main_zones:
            if zone.launch is not None or zone.box:
                self.move(self.main, *zone.point(self.rng))
                self.settle(self.main, self.main_zones + [MAIN_CLOSE], zone, self.licence_hover)
                self.press(self.main, zone)
        viewer = next(z for z in self.main_zones if z.name == "Zusatzsoftware")
        self.move(self.main, *viewer.point(self.rng))
        self.settle(self.main, self.main_zones + [MAIN_CLOSE], viewer, self.licence_hover)
        self.x.click()
        self.sub_menu(steps=8)
        info = next(z for z in self.main_zones if z.name == "Info")
        self.move(self.main, *info.point(self.rng))
        self.settle(self.main, self.main_zones + [MAIN_CLOSE], info, self.licence_hover)
        self.x.click()
        self.dialog(steps=3)

    def run(self, seconds):
        self.warm_up()
        self.deadline = time.monotonic() + seconds
        for _ in range(int(seconds * 10)):
            if self.time_up():
                break
            self.main_step()
        self.close()


def sanitized(program):
    """Whether the program runs under AddressSanitizer, which holds freed memory back in
    quarantine on purpose: its resident memory grows by design, and the leak check at exit
    stands in for the memory figure."""
    with open(program, "rb") as f:
        return b"AddressSanitizer" in f.read()


class SoakTest(unittest.TestCase):
    def test_random_use_for_a_while(self):
        x = harness.XServer()
        self.addCleanup(x.stop)
        cd = RecorderCd("cdstart-soak-")
        self.addCleanup(cd.remove)
        cd.write("start.ini", START_INI)
        cd.write("Viewer/viewer.ini", VIEWER_INI)
        for program in ("Tools/recorder", "Tools/werkzeug.exe", "Werk zeug/recorder", "demo/setup.exe",
                        "lizenz/lizenz.txt", "Viewer/Eins/recorder", "Viewer/Zwei/Mein Setup",
                        "Viewer/Vier/recorder", "Viewer/Sechs/recorder"):
            cd.recorder(program)
        prog = cd.start(x, "-d")
        self.addCleanup(prog.stop)

        print(f"soak: {SECONDS:g} s, seed {SEED}", file=sys.stderr)
        soak = Soak(self, x, cd, prog, random.Random(SEED))
        soak.run(SECONDS)

        rss = [s[0] for s in soak.samples]
        fds = [s[1] for s in soak.samples]
        threads = [s[2] for s in soak.samples]
        print(f"soak: {sorted(soak.counts.items())}; {len(cd.launches())} launches; "
              f"VmRSS {rss[0]} -> {rss[-1]} kB (max {max(rss)}); fds {len(fds[0])} -> {len(fds[-1])}; "
              f"threads {threads[0]} -> {threads[-1]}", file=sys.stderr)
        self.assertEqual(cd.launches(), soak.expected, "every launch exactly once, none more")
        self.assertEqual({len(f) for f in fds}, {len(fds[0])},
                         f"open file descriptors stay as after the warm-up: {sorted(set(fds))}")
        self.assertEqual(set(threads), {threads[0]}, "threads stay as after the warm-up")
        if not sanitized(harness.tool("start")):
            self.assertLessEqual(max(rss) - rss[0], RSS_ALLOWANCE_KB,
                                 f"resident memory stays within {RSS_ALLOWANCE_KB} kB of the warm-up's")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The Linux menu as a screen reader finds it (AT-SPI): the real program on a private Xvfb and
a session bus of its own (the test starts itself again under dbus-run-session), the accessibility bus
started by D-Bus activation as on a desktop, and a reader's requests made through pyatspi by the
system's Python (atspi_reader.py). What the reader finds is compared with the CD's own files.
Without a bus, or with a dead one, the menu starts as it does without readers and says
nothing."""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import sample_cd  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "atspi_reader.py")
SYSTEM_PYTHON = "/usr/bin/python3"


def ini_sections(path):
    """The sections of an INI file as the menu reads it: names and keys in any case."""
    sections, current = {}, None
    with open(path, encoding="cp1252") as f:
        for line in f:
            line = line.strip()
            m = re.fullmatch(r"\[(.+)\]", line)
            if m:
                current = sections.setdefault(m.group(1).lower(), {})
            elif current is not None and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                current[key.strip().lower()] = value
    return sections


def entries(path):
    """(name, help line) of each entry the file counts, its "&&" drawn as "&"."""
    ini = ini_sections(path)
    count = int(ini["buttons"]["anzahl"])
    return [(ini[f"button{n}"]["name"].replace("&&", "&"), ini[f"button{n}"].get("hilfstext", ""))
            for n in range(1, count + 1)]


def reader_missing():
    if not os.path.exists(SYSTEM_PYTHON):
        return "the system's Python is not installed"
    found = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True)
    if found.returncode != 0:
        return "pyatspi is not installed for the system's Python (scripts/setup installs it)"
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "no session bus: the test runs itself under dbus-run-session"
    return None


class Reader:
    """Requests of a screen reader to the menu of process `pid`."""

    def __init__(self, pid, env):
        self.pid, self.env = pid, env

    def run(self, *args):
        done = subprocess.run([SYSTEM_PYTHON, READER, args[0], str(self.pid), *args[1:]],
                              env=self.env, capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise AssertionError(f"reader {args}: {done.stderr}")
        return done.stdout

    def tree(self):
        return json.loads(self.run("tree"))

    def act(self, name):
        self.run("act", name)

    def active(self, geometry):
        """The active window, once it is the one at `geometry` on the screen."""
        def find():
            return [w for w in self.tree()["windows"]
                    if "active" in w["states"] and w["extents"] == list(geometry)]
        return harness.wait_for(find, timeout=20, what=f"the reader's active window at {geometry}")[0]

    def window(self, name_or_role, showing=True):
        """The first window of that name or role that shows (or not)."""
        def find():
            for w in self.tree()["windows"]:
                if name_or_role in (w["name"], w["role"]) and ("showing" in w["states"]) == showing:
                    return w
            return None
        return harness.wait_for(find, timeout=20, what=f"the reader's window {name_or_role!r}")


class Events:
    """A reader listening to the menu's focus events, one JSON object per event."""

    def __init__(self, pid, env):
        self.proc = subprocess.Popen([SYSTEM_PYTHON, READER, "events", str(pid)], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.ready = threading.Event()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        harness.wait_for(self.ready.is_set, timeout=20, what="the reader to listen")

    def _read(self):
        for line in self.proc.stdout:
            if line.strip() == "ready":
                self.ready.set()
            else:
                self.lines.append(json.loads(line))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=20)
        self.proc.stdout.close()
        self.proc.stderr.close()


class ReaderTest(unittest.TestCase):
    def setUp(self):
        missing = reader_missing()
        if missing:
            self.skipTest(missing)
        self.x = harness.XServer()
        self.addCleanup(self.x.stop)
        self.cd = tempfile.mkdtemp(prefix="cdstart-readers-")
        self.addCleanup(shutil.rmtree, self.cd, True)
        sample_cd.stage(self.cd)

    def start(self, *args):
        prog = harness.Program([os.path.join(self.cd, "start"), *args], self.x, cwd=self.cd)
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(win.mapped, what="the menu's window to map")
        return prog, win, Reader(prog.pid, self.x.env)

    def check_items(self, window, expected, geometry):
        """The window's children against (name, help line, role) and its place on the screen."""
        self.assertEqual([(c["name"], c["description"], c["role"]) for c in window["children"]], expected)
        self.assertEqual(window["extents"], list(geometry), "the window in device pixels")
        left, top, width, height = geometry
        for child in window["children"]:
            x, y, w, h = child["extents"]
            cx, cy = x + w // 2, y + h // 2
            self.assertTrue(left <= cx < left + width and top <= cy < top + height,
                            f"{child['name']} lies on its window: {child['extents']} on {geometry}")
            self.assertEqual(child["hit"], child["name"], "the reader's hit test finds the item at its centre")
            self.assertEqual(child["actions"], ["click"])

    def test_the_reader_finds_reads_and_drives_both_menus(self):
        prog, win, reader = self.start()
        app = reader.tree()
        self.assertEqual((app["role"], app["toolkit"]), ("application", "cdstart"))
        with open(f"/proc/{prog.pid}/maps") as f:
            self.assertTrue("libatk-bridge" in f.read(), "the bridge, which the cases without a bus never load")
        main = reader.window("frame")
        self.assertIn("active", main["states"])
        menu, link, button = "menu item", "link", "push button"
        expected = [(name, help_line, menu) for name, help_line in entries(os.path.join(self.cd, "start.ini"))]
        expected += [("Demo-Versionen", "Demosoftware", menu), ("Zusatzsoftware", "Zusatzsoftware", menu),
                     ("Lizenzbedingungen", "Lizenzbedingungen anzeigen", link),
                     ("Beenden", "Installationen beenden", button)]
        self.check_items(main, expected, win.geometry())

        # The keys move the selection; the reader hears the entry that has it.
        events = Events(prog.pid, self.x.env)
        self.addCleanup(events.stop)
        self.x.move(2, 2)
        self.x.key("Down")
        first = harness.wait_for(lambda: [e for e in events.lines if e["detail"] == 1], timeout=20,
                                 what="the focus event of entry 1")[0]
        self.assertEqual((first["name"], first["role"], first["index"]), (expected[0][0], menu, 0))
        self.assertIn("focused", reader.tree()["windows"][0]["children"][0]["states"])

        # The reader opens the sub-menu, reads it and closes it.
        reader.act("Zusatzsoftware")
        sub_window = harness.wait_for(lambda: [w for w in self.x.windows(pid=prog.pid) if w != win.id],
                                      what="the sub-menu window")
        sub = harness.Window(self.x, sub_window[0])
        harness.wait_for(sub.mapped, what="the sub-menu to map")
        found = reader.active(sub.geometry())
        sub_expected = [(name, help_line, menu) for name, help_line in
                        entries(os.path.join(self.cd, "Viewer", "viewer.ini"))]
        self.check_items(found, sub_expected + [("Beenden", "Installationen beenden", button)],
                         sub.geometry())
        reader.act("Beenden")
        harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
        self.assertIsNone(prog.proc.poll(), "closing the sub-menu leaves the menu running")

        reader.act("Beenden")
        self.assertEqual(prog.wait_exit(timeout=20), 0)
        self.assertEqual(prog.stderr(), "")

    def test_the_information_dialog_reads_its_rows_and_button(self):
        prog, win, reader = self.start("-d")
        reader.window("frame")
        win.click(556 + 12, 432 + 12)  # the Info button
        dialog = reader.window("dialog")
        rows = [c for c in dialog["children"] if c["role"] == "label"]
        self.assertGreater(len(rows), 5)
        self.assertTrue(all(r["name"] and r["description"] for r in rows), "each row with its value")
        buttons = [c for c in dialog["children"] if c["role"] == "push button"]
        self.assertEqual(len(buttons), 1)
        reader.act(buttons[0]["name"])
        reader.window("dialog", showing=False)
        self.x.key("Escape")
        self.assertEqual(prog.wait_exit(timeout=20), 0)

    def test_a_bus_address_with_escapes_is_the_bus(self):
        live = os.environ["DBUS_SESSION_BUS_ADDRESS"]  # this run's own bus
        escaped = re.sub(r"(path|abstract)=([^,;]*)", lambda m: m.group(1) + "=" + m.group(2).replace("/", "%2f"), live)
        self.assertNotEqual(escaped, live)
        prog = harness.Program([os.path.join(self.cd, "start")], self.x, cwd=self.cd,
                               env={"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus;" + escaped})
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(win.mapped, what="the menu's window to map")

        def bridge():
            with open(f"/proc/{prog.pid}/maps") as f:
                return "libatk-bridge" in f.read()
        harness.wait_for(bridge, what="the bridge, started for the bus the second address names")

    def test_without_a_bus_the_menu_starts_as_ever_and_says_nothing(self):
        # A socket file that no bus listens at any more, as a bus that ended leaves it.
        stale = os.path.join(tempfile.mkdtemp(prefix="cdstart-stale-bus-"), "bus")
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(stale)
        cases = [("a dead bus", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}),
                 ("a stale socket", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + stale + ",guid=0123"}),
                 ("a dead abstract name and an escaped path",
                  {"DBUS_SESSION_BUS_ADDRESS": "unix:abstract=cdstart-no-bus;unix:path=%2fnonexistent%2fbus"}),
                 ("a stale bus of the runtime folder",
                  {"DBUS_SESSION_BUS_ADDRESS": "", "XDG_RUNTIME_DIR": os.path.dirname(stale)}),
                 ("no bus", {"DBUS_SESSION_BUS_ADDRESS": "", "XDG_RUNTIME_DIR": ""})]
        for what, env in cases:
            with self.subTest(what):
                prog = harness.Program([os.path.join(self.cd, "start")], self.x, cwd=self.cd, env=env)
                try:  # ended with its case: a menu still open would take the next start as its own
                    win = prog.window()
                    harness.wait_for(lambda: self.x.focus() == win.id, what="the menu to take the keys")
                    time.sleep(0.5)  # idle waits after the window came, where the bridge would start
                    with open(f"/proc/{prog.pid}/maps") as f:
                        self.assertFalse("libatk-bridge" in f.read(), "no bridge tried where no bus listens")
                    self.x.move(2, 2)
                    self.x.key("Escape")
                    self.assertEqual(prog.wait_exit(timeout=20), 0, prog.stderr())
                    self.assertEqual(prog.stderr(), "", "nothing said about readers")
                finally:
                    prog.stop()

def main():
    # The accessibility bus puts its socket under XDG_RUNTIME_DIR, or in ~/.cache without one: a
    # folder and a session bus of this run's own, so that runs side by side never share a bus.
    if os.environ.get("CDSTART_READERS_RUNTIME"):
        unittest.main()
        return
    runtime = tempfile.mkdtemp(prefix="cdstart-readers-run-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, CDSTART_READERS_RUNTIME=runtime)
    try:
        code = subprocess.call([shutil.which("dbus-run-session") or "dbus-run-session", "--",
                                sys.executable, os.path.abspath(__file__), *sys.argv[1:]], env=env)
    finally:
        shutil.rmtree(runtime, True)
    sys.exit(code)


if __name__ == "__main__":
    main()

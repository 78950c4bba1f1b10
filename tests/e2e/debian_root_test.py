#!/usr/bin/env python3
"""The Linux menu as it goes on a disc (the release `start`) on Debian systems that have only
the X client libraries: minimal roots (scripts/debian-root: debootstrap minbase plus libx11-6,
libxft2, libxi6 and a font, cached under ~/.cache/cdstart) of this machine's release and of
Debian 11, whose glibc (2.31) is older than the one the menu is built with, the sample CD
copied into each and the menu run there by chroot, on the test's own Xvfb (reached through its
abstract socket)."""

import glob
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

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class MinimalDebianRoot(unittest.TestCase):
    def make_root(self, *suite):
        if os.geteuid() != 0:
            self.skipTest("chroot and debootstrap need root")
        made = subprocess.run([os.path.join(ROOT, "scripts", "debian-root"), *suite], capture_output=True,
                              text=True, timeout=1200)
        self.assertEqual(made.returncode, 0, made.stderr)
        root = made.stdout.strip()
        self.assertFalse(glob.glob(os.path.join(root, "usr/lib/*/libjpeg.so*")),
                         "the root has no libjpeg: the menu brings its own")
        return root

    def stage(self, root):
        """The sample CD with the release program, in the root; its path inside the root."""
        cd = tempfile.mkdtemp(prefix="cdstart-cd-", dir=os.path.join(root, "tmp"))
        self.addCleanup(shutil.rmtree, cd, True)
        sample_cd.stage(cd)
        release = os.path.join(os.path.dirname(os.path.dirname(harness.tool("start"))),
                               "release", "start")
        shutil.copy(release, os.path.join(cd, "start"))
        return cd, "/" + os.path.relpath(cd, root)

    def start(self, root, inside):
        x = harness.XServer()
        self.addCleanup(x.stop)
        prog = harness.Program(["chroot", root, inside + "/start"], x, env={"LANG": "C.UTF-8"})
        self.addCleanup(prog.stop)
        return x, prog

    def test_the_release_menu_shows_the_sample_cd(self):
        root = self.make_root()
        cd, inside = self.stage(root)
        x, prog = self.start(root, inside)
        win = prog.window(timeout=30)
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window")
        sample_cd.open_sub_menu(x, prog, win)
        self.assertIsNone(prog.proc.poll(), prog.stderr())

    def test_the_release_menu_runs_on_debian_11(self):
        root = self.make_root("bullseye")
        banner = subprocess.run(["chroot", root, "/lib/x86_64-linux-gnu/libc.so.6"], capture_output=True,
                                text=True).stdout
        version = re.search(r"release version (\d+)\.(\d+)", banner)
        self.assertIsNotNone(version, banner)
        self.assertEqual((int(version.group(1)), int(version.group(2))), (2, 31), "Debian 11's glibc")
        cd, inside = self.stage(root)
        # A custom picture that is not there: its error is thrown and caught while the main
        # window is made, so the unwinder finds its tables there without glibc 2.35's help.
        path = os.path.join(cd, "start.ini")
        with open(path, "rb") as f:
            ini = f.read()
        with open(path, "wb") as f:
            f.write(ini.replace(b"back=quarel", b"back=custom"))
        x, prog = self.start(root, inside)
        box = prog.window(timeout=30)
        harness.wait_for(lambda: box.geometry()[2] != 584, what="the message box of the missing picture")
        harness.wait_for(lambda: x.focus() == box.id, what="the box to take the keys")
        x.key("Return")
        main = harness.wait_for(lambda: [w for w in x.windows(pid=prog.pid)
                                         if harness.Window(x, w).geometry()[2] == 584],
                                timeout=30, what="the main window after the box")
        win = harness.Window(x, main[0])
        sample_cd.open_sub_menu(x, prog, win)
        self.assertIsNone(prog.proc.poll(), prog.stderr())
        self.assertNotIn("terminate", prog.stderr())


if __name__ == "__main__":
    unittest.main()

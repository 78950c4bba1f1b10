#!/usr/bin/env python3
"""The Linux menu as it goes on a disc (the release `start`) on a Debian system that has only
the X client libraries: a minimal root (scripts/debian-root: debootstrap minbase plus libx11-6,
libxft2, libxi6 and a font, cached under ~/.cache/cdstart), the sample CD copied into it and
the menu run there by chroot, on the test's own Xvfb (reached through its abstract socket)."""

import glob
import os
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
    def test_the_release_menu_shows_the_sample_cd(self):
        if os.geteuid() != 0:
            self.skipTest("chroot and debootstrap need root")
        made = subprocess.run([os.path.join(ROOT, "scripts", "debian-root")], capture_output=True,
                              text=True, timeout=1200)
        self.assertEqual(made.returncode, 0, made.stderr)
        root = made.stdout.strip()
        self.assertFalse(glob.glob(os.path.join(root, "usr/lib/*/libjpeg.so*")),
                         "the root has no libjpeg: the menu brings its own")

        cd = tempfile.mkdtemp(prefix="cdstart-cd-", dir=os.path.join(root, "tmp"))
        self.addCleanup(shutil.rmtree, cd, True)
        sample_cd.stage(cd)
        release = os.path.join(os.path.dirname(os.path.dirname(harness.tool("start"))),
                               "release", "start")
        shutil.copy(release, os.path.join(cd, "start"))
        inside = "/" + os.path.relpath(cd, root)

        x = harness.XServer()
        self.addCleanup(x.stop)
        prog = harness.Program(["chroot", root, inside + "/start"], x, env={"LANG": "C.UTF-8"})
        self.addCleanup(prog.stop)
        win = prog.window(timeout=30)
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window")
        sample_cd.open_sub_menu(x, prog, win)
        self.assertIsNone(prog.proc.poll(), prog.stderr())


if __name__ == "__main__":
    unittest.main()

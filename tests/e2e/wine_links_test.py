#!/usr/bin/env python3
"""Links in a CD folder as the Windows tool (`cdstart.exe` under Wine) meets them: a link that
leads out of the folder is refused by `check` and `iso` with the Linux tool's words, even with
--force, and one inside is followed, its file on the disc. The links are the host's symbolic
links in a folder named in Greek: Wine shows one to a folder as a reparse point and one to a
file as the file itself; it makes none of its own and shows none that leads nowhere."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_cd  # noqa: E402
from tool_iso_test import extents  # noqa: E402
from wine_folders_test import (CDSTART_EXE, ROOT, WINE_RUN, image_listing, linux_tool,  # noqa: E402
                               start_class, windows_path)

PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-links-win32")


class WineLinksTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        start_class(cls, PREFIX, "links", ("xorriso", "isoinfo"))
        cls.folder = os.path.join(cls.work, "Ελένη")
        os.makedirs(cls.folder)

    def wine(self, *args):
        result = subprocess.run([WINE_RUN, CDSTART_EXE, *args], env=self.env, capture_output=True, timeout=300)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def stage(self):
        cd = os.path.join(self.folder, "Προϊόν CD")
        shutil.rmtree(cd, True)
        sample_cd.stage(cd)
        # The sample's programs as Windows programs, so that the check passes on both systems.
        for relative in sample_cd.STAND_INS:
            shutil.copy(os.path.join(os.path.dirname(CDSTART_EXE), "zeige.exe"), os.path.join(cd, relative))
        self.addCleanup(shutil.rmtree, cd, True)
        return cd

    def as_linux(self, text):
        """The Windows tool's text with its paths as the Linux tool writes them."""
        return re.sub(r"[A-Z]:\\[^,\n]*", lambda m: m.group(0).replace("\\", "/")[2:], text)

    def test_a_link_out_is_refused_as_the_linux_tool_refuses_it(self):
        secret = os.path.join(self.work, "geheim.txt")
        with open(secret, "w") as f:
            f.write("privat\n")
        cases = [
            ("a link to a file outside", "Handbuch/geheim.txt", secret, "outside the CD folder"),
            ("a relative link out", "lizenz/alt.txt", "../../../geheim.txt", "outside the CD folder"),
            ("a link to a folder outside", "Handbuch/mehr", self.work, "outside the CD folder"),
            ("a link to a folder that holds it", "Handbuch/zurueck", "..", "a folder that holds it"),
        ]
        for what, link, target, says in cases:
            with self.subTest(what):
                cd = self.stage()
                os.symlink(target, os.path.join(cd, link))
                linux = linux_tool("check", cd)
                self.assertEqual(linux.returncode, 1)
                refused = [line for line in linux.stdout.decode().splitlines() if line.startswith(link + ":")]
                self.assertEqual(len(refused), 1, linux.stdout.decode())
                self.assertIn(says, refused[0])
                code, out, err = self.wine("check", windows_path(cd))
                self.assertEqual(code, 1, err)
                self.assertIn(refused[0], self.as_linux(out).splitlines())

                iso = os.path.join(self.work, "disc.iso")
                code, out, err = self.wine("iso", windows_path(cd), "--out", windows_path(iso), "--force")
                self.assertEqual(code, 1, out)
                self.assertRegex(self.as_linux(err), re.escape(link) + " is a link to .*" + says + ".*nothing was written")
                self.assertFalse(os.path.exists(iso))

    def test_a_link_inside_is_written_as_its_file(self):
        cd = self.stage()
        os.symlink("../lizenz/lizenz.txt", os.path.join(cd, "Handbuch", "lizenz.txt"))
        os.symlink("Handbuch", os.path.join(cd, "Anleitung"))
        # And a second name of the licence (a hard link): the file's content once, under each name.
        os.link(os.path.join(cd, "lizenz", "lizenz.txt"), os.path.join(cd, "Handbuch", "Lizenzbedingungen.txt"))
        linux_iso = os.path.join(self.work, "linux.iso")
        linux = linux_tool("iso", cd, "--out", linux_iso)
        self.assertEqual(linux.returncode, 0, linux.stderr)
        windows_iso = os.path.join(self.folder, "Προϊόν.iso")
        code, out, err = self.wine("iso", windows_path(cd), "--out", windows_path(windows_iso))
        self.assertEqual(code, 0, err)
        self.assertIn("read back: ", out)
        listing = image_listing(windows_iso, self.work)
        self.assertEqual(listing, image_listing(linux_iso, self.work))
        _, _, joliet, files = listing
        with open(os.path.join(cd, "lizenz", "lizenz.txt"), "rb") as f:
            licence = f.read()
        self.assertEqual(files[os.path.join("Handbuch", "lizenz.txt")], licence)
        self.assertEqual(files[os.path.join("Anleitung", "lizenz.txt")], licence)
        self.assertIn("/Anleitung/lizenz.txt;1", joliet)
        for folder in ("Handbuch", "Anleitung"):
            self.assertEqual(files[os.path.join(folder, "Lizenzbedingungen.txt")], licence)
        for in_joliet in (False, True):
            where = extents(windows_iso, in_joliet)
            self.assertEqual(where, extents(linux_iso, in_joliet), "the Linux tool's extents")
            self.assertEqual(where["Handbuch/Lizenzbedingungen.txt"], where["lizenz/lizenz.txt"],
                             "one extent for the file's names")


if __name__ == "__main__":
    unittest.main()

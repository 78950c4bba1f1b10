#!/usr/bin/env python3
"""`cdstart check` and `cdstart init` as a CD author runs them: the sample CD, staged as ./run
stages it, finds nothing; a new CD from `init` finds nothing either, and the menu started by
its Linux autorun file shows it; exit codes for a pipeline."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import sample_cd  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WIN32_BIN = os.path.join(ROOT, "build", "win32", "bin")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "check")


def cdstart(*args, cwd=None):
    return subprocess.run([harness.tool("cdstart"), *args], capture_output=True, cwd=cwd,
                          timeout=60)


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cdstart-check-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def check_json(self, cd):
        result = cdstart("check", "--json", cd)
        report = json.loads(result.stdout.decode("utf-8"))
        return result.returncode, report

    def test_the_sample_cd(self):
        # Staged as ./run stages it, for the Linux menu: the programs at the sample's ".exe"
        # places are Linux programs, and there is no start.exe.
        cd = sample_cd.stage(os.path.join(self.dir, "linux"))
        code, report = self.check_json(cd)
        self.assertEqual(code, 1)
        self.assertEqual(sorted((f["file"], f["line"], f["severity"]) for f in report["findings"]),
                         [("", 0, "error"), ("Viewer/viewer.ini", 8, "error"), ("Viewer/viewer.ini", 14, "error"),
                          ("start.ini", 28, "error"), ("start.ini", 48, "error")])
        self.assertIn("the menu program start.exe is not at the CD's root", report["findings"][-1]["message"])
        for f in report["findings"][:-1]:
            self.assertIn("it is a Linux program (ELF)", f["message"])
            self.assertIn("Ungültige ausführbare Datei.", f["message"])

        # With the Windows programs in their places it is the authors' model.
        if not os.path.isfile(os.path.join(WIN32_BIN, "zeige.exe")):
            self.skipTest("no Windows build (scripts/build win32)")
        cd = sample_cd.stage(os.path.join(self.dir, "cd"))
        shutil.copy(os.path.join(WIN32_BIN, "start.exe"), cd)
        for relative in sample_cd.STAND_INS:
            shutil.copy(os.path.join(WIN32_BIN, "zeige.exe"), os.path.join(cd, relative))
        code, report = self.check_json(cd)
        self.assertEqual(report["findings"], [], "the sample CD is the authors' model")
        self.assertEqual(code, 0)
        self.assertEqual(report["subMenuFile"], "Viewer/viewer.ini")
        self.assertEqual(report["disc"], ["Windows: start.exe, the menu, reads start.ini",
                                          'Windows: start.exe carries version 1.0.0.0, product "cdstart"',
                                          'Windows: start.exe is not signed: Windows names its publisher '
                                          '"Unknown publisher" (cdstart sign signs it)',
                                          "Linux: start, the menu, reads start.ini",
                                          'Linux: start carries version 1.0.0.0, product "cdstart"',
                                          "Linux, on inserting the CD: the desktop offers to run autorun",
                                          "Windows, on inserting the CD: autorun.inf runs start.exe",
                                          "Windows 7 and later, on inserting the CD: the AutoPlay prompt offers "
                                          '"Beispiel-CD 2026 starten"'])
        tracked = {(e["window"], e["entry"]) for e in report["entries"]}
        self.assertEqual(tracked, {("main window", n) for n in ("1", "2", "3", "4", "demo", "sub-menu", "licence")}
                         | {("sub-menu", n) for n in ("1", "2", "3")})
        text = cdstart("check", cd).stdout.decode("utf-8")
        self.assertIn("target      D:\\Programme\\zeige.exe\n    parameters  /sprache=de /modus=demo", text)
        self.assertTrue(text.endswith("0 errors, 0 warnings, 0 notes\n"), text)

    def test_exit_codes(self):
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "check")
        code, report = self.check_json(os.path.join(fixtures, "demo-missing"))
        self.assertEqual(code, 1, "an error")
        self.assertEqual([(f["file"], f["line"], f["severity"]) for f in report["findings"]],
                         [("start.ini", 9, "error")])
        self.assertIn("Die Demosoftware befindet sich nicht im Verzeichnis Demo.",
                      report["findings"][0]["message"])
        self.assertEqual(self.check_json(os.path.join(fixtures, "needs-program"))[0], 0, "a note is no error")
        for fixture, plain, strict in (("switch-case", 0, 1), ("needs-program", 0, 0), ("demo-missing", 1, 1)):
            self.assertEqual(cdstart("check", os.path.join(fixtures, fixture)).returncode, plain, fixture)
            self.assertEqual(cdstart("check", "--strict", os.path.join(fixtures, fixture)).returncode, strict,
                             fixture + " --strict")
        # The menu program's name gives the start-up file.
        code, report = self.check_json(os.path.join(fixtures, "other-ini"))
        self.assertEqual([f["file"] for f in report["findings"]], ["TaxoPlan.ini"])
        for option in ("--program", "--ini"):
            result = cdstart("check", "--json", option, "TaxoPlan.exe", os.path.join(fixtures, "other-ini"))
            report = json.loads(result.stdout.decode("utf-8"))
            self.assertEqual(report["startupFile"], "TaxoPlan.ini", option)
        self.assertEqual(cdstart("check").returncode, 2)
        self.assertEqual(cdstart("check", os.path.join(self.dir, "nowhere")).returncode, 2)
        self.assertEqual(cdstart("check", "--ini", fixtures).returncode, 2)

    def test_the_title_and_captions_measured_with_the_menus_fonts(self):
        for fixture, line, says in (("title-cut", 2, "is cut at the window's edge after \"Die große Produkt-CD mit"),
                                    ("caption-lost", 9, "zum Programm lesen\" is not shown")):
            code, report = self.check_json(os.path.join(FIXTURES, fixture))
            self.assertEqual([(f["file"], f["line"], f["severity"]) for f in report["findings"]],
                             [("start.ini", line, "warning")], fixture)
            self.assertIn(says, report["findings"][0]["message"])
            self.assertEqual(code, 0)

    def test_a_new_cd_finds_nothing_and_the_menu_shows_it(self):
        cd = os.path.join(self.dir, "new")
        result = cdstart("init", cd)
        self.assertEqual(result.returncode, 0, result.stderr)
        release = os.path.join(os.path.dirname(os.path.dirname(harness.tool("start"))), "release")
        self.assertIn(f"copied start: the Linux build's release program, from {release}/start\n",
                      result.stdout.decode())
        if not os.path.exists(os.path.join(cd, "start.exe")):
            # A Windows program where the Windows build would be copied from.
            shutil.copy(os.path.join(FIXTURES, "clean", "start.exe"), cd)
        code, report = self.check_json(cd)
        self.assertEqual(report["findings"], [])
        self.assertEqual(code, 0)
        self.assertEqual(cdstart("init", cd).returncode, 1, "init refuses a folder that is not empty")

        # The Linux desktop runs the autorun file from wherever it likes.
        x = harness.XServer()
        self.addCleanup(x.stop)
        prog = harness.Program([os.path.join(cd, "autorun")], x, cwd="/")
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window")
        # Anzahl=2: entry 1's frame is 50 pixels high at 26, 90.
        x.move(*win.to_screen(148, 115))
        sample_cd.wait_frame(x, win, 26, 90, 50, "entry 1's frame of the new CD")
        sample_cd.open_sub_menu(x, prog, win)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""`cdstart report` as a CD author signs a CD off: one self-contained page, looked at in headless
Chromium, which must show the menu's pictures pixel for pixel as `cdstart preview` draws them;
and the Windows tool (`cdstart.exe` under Wine) checking, fixing and reporting alike."""

import html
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
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "check")
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
CDSTART_EXE = os.path.join(ROOT, "build", "win32", "bin", "cdstart.exe")
MAIN = (584, 422)
PAGE = (1400, 1400)


def escaped(text):
    """A text as the page writes it."""
    return html.escape(text, quote=False).replace('"', "&quot;")


def chromium_screenshot(page, shot, work):
    """Headless Chromium's picture of the page, in a fresh profile, touching no network."""
    chromium = shutil.which("chromium")
    if not chromium:
        raise unittest.SkipTest("chromium is not installed (scripts/setup installs it)")
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp(dir=work),
            "--force-device-scale-factor=1", "--force-color-profile=srgb", "--hide-scrollbars",
            f"--window-size={PAGE[0]},{PAGE[1]}", "--screenshot=" + shot, "file://" + os.path.abspath(page)]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
    result = subprocess.run(args, capture_output=True, timeout=120)
    if result.returncode != 0 or not os.path.isfile(shot):
        raise AssertionError(f"chromium failed: {result.stderr.decode('utf-8', 'replace')[-2000:]}")
    return sample_cd.read_png(shot)


def find_picture(screen, picture):
    """The top-left corner of `picture` inside `screen` (both (width, height, RGB)), or None."""
    sw, sh, spx = screen
    pw, ph, ppx = picture
    first = ppx[:pw * 3]
    for y in range(sh - ph + 1):
        row = spx[y * sw * 3:(y + 1) * sw * 3]
        at = row.find(first)
        while at >= 0:
            if at % 3 == 0:
                x = at // 3
                if all(spx[(y + r) * sw * 3 + x * 3:(y + r) * sw * 3 + (x + pw) * 3] == ppx[r * pw * 3:(r + 1) * pw * 3]
                       for r in range(ph)):
                    return x, y
            at = row.find(first, at + 1)
    return None


class ReportTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cdstart-report-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.x = self.server()

    def server(self):
        x = harness.XServer()
        self.addCleanup(x.stop)
        return x

    def run_tool(self, program, *args):
        return subprocess.run([*program, *args], env=self.x.env, capture_output=True, timeout=300)

    def assert_report(self, program, cd, path=lambda p: p):
        page = os.path.join(self.dir, "report.html")
        result = self.run_tool(program, "report", path(cd), "--out", path(page))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"15 of 15 pictures", result.stdout)
        with open(page, encoding="utf-8") as f:
            text = f.read()
        # Self-contained: every picture inside the page, nothing to fetch, no script.
        self.assertEqual(text.count("<img "), 15)
        self.assertEqual(text.count("<img "), text.count('src="data:image/png;base64,'))
        for fetching in ("<script", "<link", "url(", 'src="http', "@import"):
            self.assertFalse(fetching in text, fetching)
        report = json.loads(self.run_tool(program, "check", "--json", path(cd)).stdout.decode("utf-8"))
        for e in report["entries"]:
            for field in ("folder", "target", "parameters", "check", "message"):
                self.assertTrue(escaped(e[field]) in text, (e["entry"], field, e[field]))
        for finding in report["findings"]:
            self.assertTrue(escaped(finding["message"]) in text, finding["message"])
        for folder, _, files in os.walk(cd):
            for name in files:
                relative = os.path.relpath(os.path.join(folder, name), cd).replace(os.sep, "/")
                size = os.path.getsize(os.path.join(folder, name))
                row = f"<tr><td>{escaped(relative)}</td><td class=\"n\">{size}</td></tr>"
                self.assertTrue(row in text, row)

        # Chromium shows the main window as the preview draws it, pixel for pixel.
        preview = os.path.join(self.dir, "main.png")
        result = self.run_tool(program, "preview", path(cd), "--out", path(preview))
        self.assertEqual(result.returncode, 0, result.stderr)
        picture = sample_cd.read_png(preview)
        self.assertEqual(picture[:2], MAIN)
        screen = chromium_screenshot(page, os.path.join(self.dir, "page.png"), self.dir)
        self.assertEqual(screen[:2], PAGE)
        self.assertIsNotNone(find_picture(screen, picture), "the main window's picture on the page")
        return text

    def test_the_sample_cd_on_one_page(self):
        cd = sample_cd.stage(os.path.join(self.dir, "cd"))
        text = self.assert_report([harness.tool("cdstart")], cd)
        for part in ("fails: the CD has errors", "main window, entry 4 hovered", "sub-menu, entry 3 hovered",
                     "main window in debug mode (start -d)"):
            self.assertTrue(part in text, part)

    def test_refusals(self):
        for args in ([], ["--out"], [FIXTURES, "--bogus"], [os.path.join(self.dir, "nowhere"), "--out", "x.html"]):
            self.assertEqual(self.run_tool([harness.tool("cdstart")], "report", *args).returncode, 2, args)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineToolTest(ReportTest):
    """The same tool built for Windows, under Wine."""

    @classmethod
    def setUpClass(cls):
        if harness.no_wine():
            raise unittest.SkipTest(harness.no_wine())
        if not os.path.isfile(CDSTART_EXE):
            raise unittest.SkipTest("no cdstart.exe (scripts/build win32)")
        # One X server for the class, and a Wine prefix of its own whose server ends with it:
        # a Wine server that outlives its X server makes every later program wait for it.
        cls.x = harness.XServer()
        cls.addClassCleanup(cls.x.stop)
        prefix = os.path.join(ROOT, "build", "wineprefix-e2e-report-win32")
        cls.addClassCleanup(subprocess.run, ["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                            capture_output=True, timeout=60, check=False)
        cls.wine = ["env", f"CDSTART_WINEPREFIX={prefix}", WINE_RUN, CDSTART_EXE]

    def server(self):
        return type(self).x

    def test_the_sample_cd_on_one_page(self):
        cd = sample_cd.stage(os.path.join(self.dir, "cd"))
        self.assert_report(self.wine, cd, windows_path)

    def test_refusals(self):
        self.assertEqual(self.run_tool(self.wine, "report").returncode, 2)

    def test_check_finds_what_the_linux_tool_finds(self):
        # Run bits are no Windows folder's: the Windows tool does not look for them.
        for fixture in sorted(os.listdir(FIXTURES)):
            if fixture.endswith("-no-run-bits"):
                continue
            cd = os.path.join(FIXTURES, fixture)
            linux = json.loads(subprocess.run([harness.tool("cdstart"), "check", "--json", cd],
                                              capture_output=True, timeout=60).stdout)
            wine = self.run_tool(self.wine, "check", "--json", windows_path(cd))
            findings = json.loads(wine.stdout)["findings"]
            if fixture in ("title-cut", "caption-lost"):
                # Measured in Windows' fonts: the same finding, its pixels its own.
                where = [(f["file"], f["line"], f["severity"]) for f in findings]
                self.assertEqual(where, [(f["file"], f["line"], f["severity"]) for f in linux["findings"]], fixture)
            else:
                self.assertEqual(findings, linux["findings"], fixture)
            self.assertEqual(wine.returncode, 1 if linux["errors"] else 0, fixture)

    def test_fix_then_check_finds_nothing(self):
        for fixture in ("utf8", "lf-line-ends", "utf8-bom"):
            cd = os.path.join(self.dir, fixture)
            shutil.copytree(os.path.join(FIXTURES, fixture), cd)
            result = self.run_tool(self.wine, "fix", windows_path(cd))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn(b"the file as it was: start.ini.bak", result.stdout)
            check = json.loads(self.run_tool(self.wine, "check", "--json", windows_path(cd)).stdout)
            # Only the backup is told, as left off the disc.
            self.assertEqual(check["findings"], [
                {"file": "start.ini.bak", "line": 0, "severity": "note",
                 "message": "left out of the disc image: a backup that cdstart fix keeps"}], fixture)


if __name__ == "__main__":
    unittest.main()

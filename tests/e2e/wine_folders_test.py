#!/usr/bin/env python3
"""The Windows tool (`cdstart.exe` under Wine) in the folders CD authors have: a user folder
with an umlaut (C:\\users\\Jürgen\\...) and a folder named in Greek, outside Windows-1252. Every
command gives there what the Linux tool gives on the same CD; its console shows the umlauts of
its findings as they are, and redirected output is UTF-8."""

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

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "check")
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
CDSTART_EXE = os.path.join(ROOT, "build", "win32", "bin", "cdstart.exe")
# Each class has a Wine prefix of its own, whose server ends with the class.
PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-folders-win32")
CONSOLE_PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-console-win32")
ISO_PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-iso-win32")
COMPILER = "i686-w64-mingw32-gcc"
# Measured in Windows' fonts: the same finding, its pixels its own.
MEASURED = ("title-cut", "caption-lost")


def windows_path(path):
    """A host path as Wine shows it: below the prefix's drive C:, else on drive Z:."""
    path = os.path.abspath(path)
    drive_c = os.path.join(os.path.abspath(PREFIX), "drive_c")
    if path.startswith(drive_c + os.sep):
        return "C:" + path[len(drive_c):].replace("/", "\\")
    return "Z:" + path.replace("/", "\\")


def start_class(cls, prefix, name, programs=()):
    """What each class has: the Windows tool (else the class is skipped, as are classes whose host
    programs are missing), an X server, a Wine prefix of its own whose server ends with the
    class, and a scratch folder."""
    if not os.path.isfile(CDSTART_EXE):
        raise unittest.SkipTest("no cdstart.exe (scripts/build win32)")
    for program in programs:
        if not shutil.which(program):
            raise unittest.SkipTest(f"{program} is not installed (scripts/setup installs it)")
    cls.x = harness.XServer()
    cls.addClassCleanup(cls.x.stop)
    cls.addClassCleanup(subprocess.run, ["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
    cls.env = dict(cls.x.env, CDSTART_WINEPREFIX=prefix)
    cls.work = tempfile.mkdtemp(prefix=f"cdstart-wine-{name}-")
    cls.addClassCleanup(shutil.rmtree, cls.work, True)


def linux_tool(*args):
    return subprocess.run([harness.tool("cdstart"), *args], capture_output=True, timeout=120)


def tree(folder):
    """Every file below the folder with its bytes."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


class WineFoldersTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        start_class(cls, PREFIX, "folders")
        # The prefix is made on first use; made here, the tests' own runs stay short.
        cls.wine("sysinfo")
        users = os.path.join(PREFIX, "drive_c", "users", "Jürgen")
        os.makedirs(users, exist_ok=True)
        user_folder = tempfile.mkdtemp(prefix="Produkt-CD-", dir=users)
        cls.addClassCleanup(shutil.rmtree, user_folder, True)
        greek = os.path.join(cls.work, "Ελένη", "Προϊόντα")
        os.makedirs(greek)
        # Where the CDs are put: as C:\users\Jürgen\Produkt-CD-...\ and Z:\...\Ελένη\Προϊόντα\.
        cls.places = [user_folder, greek]

    @classmethod
    def wine(cls, *args, **kwargs):
        return subprocess.run([WINE_RUN, CDSTART_EXE, *args], env=cls.env, capture_output=True,
                              timeout=180, **kwargs)

    def place(self, where, name, source=None):
        folder = os.path.join(where, name)
        shutil.rmtree(folder, ignore_errors=True)
        if source:
            shutil.copytree(source, folder, symlinks=True)
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def test_check_finds_what_the_linux_tool_finds(self):
        # Run bits are no Windows folder's: the Windows tool does not look for them.
        fixtures = [f for f in sorted(os.listdir(FIXTURES)) if not f.endswith("-no-run-bits")]
        for fixture in fixtures:
            linux = json.loads(linux_tool("check", "--json", os.path.join(FIXTURES, fixture)).stdout)
            for where in self.places:
                with self.subTest(fixture=fixture, folder=where):
                    cd = self.place(where, fixture, os.path.join(FIXTURES, fixture))
                    result = self.wine("check", "--json", windows_path(cd))
                    report = json.loads(result.stdout.decode("utf-8"))
                    if fixture in MEASURED:
                        where_found = [(f["file"], f["line"], f["severity"]) for f in report["findings"]]
                        self.assertEqual(where_found, [(f["file"], f["line"], f["severity"])
                                                       for f in linux["findings"]])
                    else:
                        self.assertEqual(report["findings"], linux["findings"])
                    self.assertEqual(report["entries"], linux["entries"])
                    self.assertEqual(result.returncode, 1 if linux["errors"] else 0)

    def test_fix_writes_what_the_linux_tool_writes(self):
        for fixture in ("utf8", "lf-line-ends", "utf8-bom"):
            expected = self.place(self.work, "linux-" + fixture, os.path.join(FIXTURES, fixture))
            self.assertEqual(linux_tool("fix", expected).returncode, 0)
            for where in self.places:
                with self.subTest(fixture=fixture, folder=where):
                    cd = self.place(where, fixture, os.path.join(FIXTURES, fixture))
                    result = self.wine("fix", windows_path(cd))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn(b"the file as it was: start.ini.bak", result.stdout)
                    self.assertEqual(tree(cd), tree(expected))
                    check = json.loads(self.wine("check", "--json", windows_path(cd)).stdout)
                    linux = json.loads(linux_tool("check", "--json", expected).stdout)
                    self.assertEqual(check["findings"], linux["findings"])
                    self.assertEqual([f for f in check["findings"] if f["severity"] != "note"], [])

    def test_preview_draws_the_menu_it_draws_elsewhere(self):
        plain = sample_cd.stage(self.place(self.work, "plain"))
        reference = os.path.join(self.work, "plain.png")
        result = self.wine("preview", windows_path(plain), "--out", windows_path(reference))
        self.assertEqual(result.returncode, 0, result.stderr)
        for where in self.places:
            with self.subTest(folder=where):
                cd = sample_cd.stage(self.place(where, "sample"))
                picture = os.path.join(where, "menü.png")
                self.addCleanup(lambda p=picture: os.path.exists(p) and os.remove(p))
                result = self.wine("preview", windows_path(cd), "--out", windows_path(picture), "--submenu")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertNotIn(b"message box", result.stdout)
                result = self.wine("preview", windows_path(cd), "--out", windows_path(picture))
                self.assertEqual(result.returncode, 0, result.stderr)
                # No "ACHTUNG - ini-Datei nicht gefunden!" on the way, and the same pixels.
                self.assertNotIn(b"message box", result.stdout)
                self.assertEqual(sample_cd.read_png(picture), sample_cd.read_png(reference))

    def test_report_and_init_as_on_linux(self):
        linux_cd = sample_cd.stage(self.place(self.work, "linux-sample"))
        linux_page = os.path.join(self.work, "linux.html")
        linux = linux_tool("report", linux_cd, "--out", linux_page)
        self.assertEqual(linux.returncode, 0, linux.stderr)
        linux_init = os.path.join(self.work, "linux-init")
        self.addCleanup(shutil.rmtree, linux_init, True)
        linux_tool("init", linux_init)
        for where in self.places:
            with self.subTest(folder=where):
                cd = sample_cd.stage(self.place(where, "sample"))
                page = os.path.join(where, "Prüfung.html")
                self.addCleanup(lambda p=page: os.path.exists(p) and os.remove(p))
                result = self.wine("report", windows_path(cd), "--out", windows_path(page))
                self.assertEqual(result.returncode, 0, result.stderr)
                # "wrote PAGE: n of m pictures, e errors, w warnings, n notes, f files"
                counts = result.stdout.decode("utf-8").strip().split(": ", 1)[1]
                self.assertEqual(counts, linux.stdout.decode("utf-8").strip().split(": ", 1)[1])
                with open(page, encoding="utf-8") as f:
                    text = f.read()
                with open(linux_page, encoding="utf-8") as f:
                    verdict = [line for line in f if line.startswith('<p><span class="verdict')]
                self.assertTrue(verdict and all(line in text for line in verdict), verdict)

                new = self.place(where, "Neue CD")
                result = self.wine("init", windows_path(new))
                self.assertEqual(result.returncode, 0, result.stderr)
                written = {k: v for k, v in tree(new).items() if k not in ("start", "start.exe")}
                expected = {k: v for k, v in tree(linux_init).items() if k not in ("start", "start.exe")}
                self.assertEqual(written, expected)


def image_listing(iso, work):
    """What the image holds, as xorriso (Rock Ridge: mode, size, name) and isoinfo (Joliet names)
    list it, and every file's bytes."""
    listed = subprocess.run(["xorriso", "-indev", iso, "-find", "/", "-exec", "lsdl"], capture_output=True,
                            text=True, timeout=120, check=True).stdout.splitlines()
    rock_ridge = sorted((line.split()[0], line.split()[4], line.split(" '", 1)[1]) for line in listed)
    joliet = subprocess.run(["isoinfo", "-J", "-f", "-i", iso], capture_output=True, text=True, timeout=120,
                            check=True).stdout.splitlines()
    out = os.path.join(work, os.path.basename(iso) + ".files")
    subprocess.run(["xorriso", "-osirrox", "on", "-indev", iso, "-extract", "/", out], capture_output=True,
                   timeout=120, check=True)
    return rock_ridge, sorted(joliet), tree(out)


class WineIsoTest(unittest.TestCase):
    """cdstart.exe iso in a folder named in Greek makes the image the Linux tool makes."""

    @classmethod
    def setUpClass(cls):
        start_class(cls, ISO_PREFIX, "iso", ("xorriso", "isoinfo"))

    def test_the_same_image_as_the_linux_tool(self):
        cd = sample_cd.stage(os.path.join(self.work, "Ελένη", "Προϊόν CD"))
        # The sample's programs as Windows programs, so that the check passes on both systems.
        for relative in sample_cd.STAND_INS:
            shutil.copy(os.path.join(os.path.dirname(CDSTART_EXE), "zeige.exe"), os.path.join(cd, relative))
        linux_iso = os.path.join(self.work, "linux.iso")
        linux = linux_tool("iso", cd, "--out", linux_iso)
        self.assertEqual(linux.returncode, 0, linux.stderr)
        windows_iso = os.path.join(self.work, "Ελένη", "Προϊόν.iso")
        result = subprocess.run([WINE_RUN, CDSTART_EXE, "iso", windows_path(cd), "--out", windows_path(windows_iso)],
                                env=self.env, capture_output=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))
        self.assertIn("read back: ", result.stdout.decode("utf-8"))
        linux_listing = image_listing(linux_iso, self.work)
        windows_listing = image_listing(windows_iso, self.work)
        self.assertEqual(windows_listing[0], linux_listing[0])
        self.assertEqual(windows_listing[1], linux_listing[1])
        self.assertEqual(windows_listing[2], linux_listing[2])
        modes = {name: mode for mode, _, name in windows_listing[0]}
        self.assertEqual(modes["/start'"], "-r-xr-xr-x")
        self.assertEqual(modes["/autorun'"], "-r-xr-xr-x")


class WineConsoleTest(unittest.TestCase):
    """What a user reads in cmd.exe: the tool runs in a console window of its own, and a probe
    reads the characters that window shows."""

    @classmethod
    def setUpClass(cls):
        start_class(cls, CONSOLE_PREFIX, "console", (COMPILER,))
        cls.probe = os.path.join(cls.work, "console_probe.exe")
        subprocess.run([COMPILER, "-O1", "-static", "-municode", os.path.join(HERE, "console_probe.c"),
                        "-o", cls.probe], check=True, timeout=120)
        cls.cd = sample_cd.stage(os.path.join(cls.work, "Jürgen", "Produkt-CD"))

    def test_the_console_shows_the_umlauts(self):
        shown = os.path.join(self.work, "shown.txt")
        result = subprocess.run([WINE_RUN, self.probe, windows_path(shown), windows_path(CDSTART_EXE), "check",
                                 windows_path(self.cd)], env=self.env, capture_output=True, timeout=180)
        self.assertNotEqual(result.returncode, 100, result.stderr)
        with open(shown, encoding="utf-8") as f:
            screen = f.read()
        self.assertIn('sub-menu, entry 1 "Betrachter für Handbücher und Formulare installieren"', screen)
        self.assertNotIn("Ã", screen)

    def test_redirected_output_is_utf8(self):
        result = subprocess.run([WINE_RUN, CDSTART_EXE, "check", windows_path(self.cd)], env=self.env,
                                capture_output=True, timeout=180)
        text = result.stdout.decode("utf-8")
        self.assertIn('"Betrachter für Handbücher und Formulare installieren"', text)
        # The entries as the Linux tool lists them, to the letter.
        linux = linux_tool("check", self.cd).stdout.decode("utf-8")
        entries = [line for line in linux.splitlines() if line.startswith(("start.ini:", "Viewer/"))]
        for line in entries:
            self.assertIn(line, text.splitlines())


if __name__ == "__main__":
    unittest.main()

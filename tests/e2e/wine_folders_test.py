#!/usr/bin/env python3
"""The Windows tool (`cdstart.exe` under Wine) in the folders CD authors have: a user folder
with an umlaut (C:\\users\\Jürgen\\...) and a folder named in Greek, outside Windows-1252. Every
command gives there what the Linux tool gives on the same CD; its console shows the umlauts of
its findings as they are, and redirected output is UTF-8."""

import concurrent.futures
import json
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
from tool_iso_test import joliet_label  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "check")
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
REPOSITORY = os.path.abspath(ROOT)
CDSTART_EXE = os.path.join(ROOT, "build", "win32", "bin", "cdstart.exe")
# Each class has a Wine prefix of its own, whose server ends with the class.
PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-folders-win32")
CONSOLE_PREFIX = os.path.join(ROOT, "build", "wineprefix-e2e-console-win32")
COMPILER = "i686-w64-mingw32-gcc"
# The Windows user of the prefix of the folders' tests.
USER = "Jürgen"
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


def image_listing(iso, work):
    """What the image holds: its names (ISO 9660's, from the primary descriptor, and Joliet's),
    its files as xorriso (Rock Ridge: mode, size, name) and isoinfo (Joliet names) list them, and
    every file's bytes."""
    with open(iso, "rb") as f:
        f.seek(16 * 2048)
        primary = f.read(2048)
    labels = (primary[40:72].decode("ascii").rstrip(), joliet_label(iso))
    listed = subprocess.run(["xorriso", "-indev", iso, "-find", "/", "-exec", "lsdl"], capture_output=True,
                            text=True, timeout=120, check=True).stdout.splitlines()
    rock_ridge = sorted((line.split()[0], line.split()[4], line.split(" '", 1)[1]) for line in listed)
    joliet = subprocess.run(["isoinfo", "-J", "-f", "-i", iso], capture_output=True, text=True, timeout=120,
                            check=True).stdout.splitlines()
    out = os.path.join(work, os.path.basename(iso) + ".files")
    subprocess.run(["xorriso", "-osirrox", "on", "-indev", iso, "-extract", "/", out], capture_output=True,
                   timeout=120, check=True)
    return labels, rock_ridge, sorted(joliet), tree(out)


# The commands of the table: each runs once on each of its CDs, by the Linux tool in a folder of
# its own and by the Windows tool in a folder of the table's places, taken by turns. A CD is a
# fixture of the checker's tests, SAMPLE (the sample CD with its Windows menu program and Windows
# programs in its programs' places), None (a new folder) or MISSING (a folder that is not there,
# named beyond Windows-1252 in either place). In the arguments ("cd", NAME) is a path in the CD,
# ("out", NAME) one beside it.
SAMPLE = "the sample CD"
MISSING = "a folder that is not there"
CHECK_FIXTURES = sorted(os.listdir(FIXTURES))
# Run bits are no Windows folder's: the Windows tool does not look for them.
WINDOWS_FIXTURES = [f for f in CHECK_FIXTURES if not f.endswith("-no-run-bits")]
TABLE = (
    # command, CDs, arguments, what is compared besides the exit code
    ("check", WINDOWS_FIXTURES, ("--json", ("cd", "")), "findings"),
    ("check", (SAMPLE, "utf8", "case-differs", "other-ini", "missing-ini"), (("cd", ""),), "output"),
    ("check", ("other-ini",), ("--json", "--program", "TaxoPlan.exe", ("cd", "")), "findings"),
    ("fix", CHECK_FIXTURES, (("cd", ""),), "fixed"),
    ("settings", (SAMPLE, "utf8", "utf8-in-ansi", "long-value"), (("cd", "start.ini"),), "output"),
    ("settings", (SAMPLE,), ("--viewer", ("cd", "Viewer/viewer.ini")), "output"),
    ("preview", (SAMPLE, "missing-ini", "utf8", "xtra-cmyk"), (("cd", ""), "--out", ("out", "menü.png")),
     "picture"),
    ("preview", (SAMPLE,), (("cd", ""), "--out", ("out", "menü.png"), "--submenu"), "picture"),
    ("preview", (SAMPLE,), (("cd", ""), "--out", ("out", "menü.png"), "--hover", "2", "--debug"), "picture"),
    ("report", (SAMPLE, "utf8", "missing-ini"), (("cd", ""), "--out", ("out", "Prüfung.html")), "page"),
    ("init", (None, SAMPLE), (("cd", ""),), "output"),
    ("iso", (SAMPLE, "clean", "long-name"), (("cd", ""), "--out", ("out", "Προϊόν.iso")), "image"),
    ("iso", (SAMPLE,), (("cd", ""), "--out", ("out", "Προϊόν.iso"), "--label", "Prüf-CD Ärzte"), "image"),
    ("brand", (SAMPLE,), (("cd", ""), "--version", "27.1.0.3", "--product", "Praxisverwaltung für Ärzte"),
     "output"),
    # What each says of a CD folder that is not there, and of an output into a folder not there.
    ("check", (MISSING,), (("cd", ""),), "output"),
    ("fix", (MISSING,), (("cd", ""),), "output"),
    ("settings", (MISSING,), (("cd", "start.ini"),), "output"),
    ("preview", (MISSING,), (("cd", ""), "--out", ("out", "menü.png")), "output"),
    ("report", (MISSING,), (("cd", ""), "--out", ("out", "Prüfung.html")), "output"),
    ("iso", (MISSING,), (("cd", ""), "--out", ("out", "Προϊόν.iso")), "output"),
    ("brand", (MISSING,), (("cd", ""), "--version", "27.1.0.3"), "output"),
    ("preview", (SAMPLE,), (("cd", ""), "--out", ("out", "Ελένη/menü.png")), "output"),
    ("report", (SAMPLE,), (("cd", ""), "--out", ("out", "Ελένη/Prüfung.html")), "output"),
    ("iso", (SAMPLE,), (("cd", ""), "--out", ("out", "Ελένη/Προϊόν.iso")), "output"),
)


def stage(source, folder):
    """The CD in the folder: a copy of the fixture, the sample CD, or nothing."""
    if source == SAMPLE:
        sample_cd.stage(folder)
        shutil.copy(os.path.join(os.path.dirname(CDSTART_EXE), "start.exe"), folder)
        # The sample's programs as Windows programs, so that the check passes on both systems.
        for relative in sample_cd.STAND_INS:
            shutil.copy(os.path.join(os.path.dirname(CDSTART_EXE), "zeige.exe"), os.path.join(folder, relative))
    elif source not in (None, MISSING):
        shutil.copytree(os.path.join(FIXTURES, source), folder, symlinks=True)
    return folder


def normalised(text, out):
    """The text with the output's folder (where the CD lies too) as "OUT", the repository as
    "REPOSITORY", the paths below them with "/" between names, and Windows' line ends as Linux's."""
    for path, word in ((out, "OUT"), (windows_path(out), "OUT"), (windows_path(REPOSITORY), "REPOSITORY"),
                       (REPOSITORY, "REPOSITORY")):
        text = text.replace(path, word).replace(json.dumps(path, ensure_ascii=False)[1:-1], word)
    text = re.sub(r"(?:OUT|REPOSITORY)[^\s\"'<]*", lambda m: m[0].replace("\\\\", "/").replace("\\", "/"), text)
    # The tool's temporary files have names of chance.
    text = re.sub(r"\.cdstart-tmp-\w+", ".cdstart-tmp", text)
    return text.replace("\r\n", "\n")


class WineFoldersTest(unittest.TestCase):
    maxDiff = None
    """Every command of the Windows tool in a Wine prefix whose user is J\u00fcrgen (its profile
    C:\\users\\J\u00fcrgen), on CDs in the user's Documents (a name in the ANSI code page) and on
    the Desktop in a folder named in Polish and Greek (beyond it), against the Linux tool."""

    @classmethod
    def setUpClass(cls):
        start_class(cls, PREFIX, "folders")
        cls.env["CDSTART_WINE_USER"] = USER
        # The prefix is made on first use; made here, the tests' own runs stay short.
        cls.wine("sysinfo")
        profile = os.path.join(PREFIX, "drive_c", "users", USER)
        documents = tempfile.mkdtemp(prefix="Produkt-CD-", dir=os.path.join(profile, "Documents"))
        desktop = tempfile.mkdtemp(prefix="CD-", dir=os.path.join(profile, "Desktop"))
        for folder in (documents, desktop):
            cls.addClassCleanup(shutil.rmtree, folder, True)
        cls.places = [documents, os.path.join(desktop, "Zażółć", "Ελένη")]
        # The Linux tool's CDs in folders of the same names.
        cls.linux_places = [os.path.join(cls.work, "Documents", "Produkt-CD"),
                            os.path.join(cls.work, "Desktop", "Zażółć", "Ελένη")]
        for folder in cls.places[1:] + cls.linux_places:
            os.makedirs(folder)

    @classmethod
    def wine(cls, *args):
        return subprocess.run([WINE_RUN, CDSTART_EXE, *args], env=cls.env, capture_output=True, timeout=300)

    def run_both(self, number, command, source, arguments):
        """Runs the command on the CD by both tools; returns what each gave: exit code, standard
        output and error with the CD's and the output's folder as "CD" and "OUT", the CD's files
        after it, and the folder the output went to."""
        name = {None: "Produkt-CD", SAMPLE: "Produkt-CD", MISSING: "Płyta-CD"}.get(source, source)
        results = []
        for system, where in (("linux", self.linux_places[number % 2]), ("windows", self.places[number % 2])):
            out = os.path.join(where, f"{command}-{number}")
            os.makedirs(out)
            self.addCleanup(shutil.rmtree, out, True)
            cd = stage(source, os.path.join(out, name))
            args = [a if isinstance(a, str) else os.path.join(cd if a[0] == "cd" else out, a[1]) for a in arguments]
            args = [a.rstrip("/") for a in args]
            if system == "linux":
                result = linux_tool(command, *args)
            else:
                result = self.wine(command, *[windows_path(a) if os.path.isabs(a) else a for a in args])
            texts = [normalised(stream.decode("utf-8"), out) for stream in (result.stdout, result.stderr)]
            results.append({"code": result.returncode, "out": texts[0], "err": texts[1],
                            "files": tree(cd) if os.path.isdir(cd) else {}, "folder": out})
        return results

    def test_every_command_gives_what_the_linux_tool_gives(self):
        cases = [(command, source, arguments, compared) for command, sources, arguments, compared in TABLE
                 for source in sources]
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(lambda case: self.run_both(case[0], *case[1][:3]), enumerate(cases)))
        for (command, source, arguments, compared), (linux, windows) in zip(cases, runs):
            with self.subTest(command=command, cd=source, arguments=arguments):
                getattr(self, "same_" + compared)(source, arguments, linux, windows)

    def same_findings(self, source, arguments, linux, windows):
        self.assertEqual(windows["code"], linux["code"], windows["err"])
        found, expected = json.loads(windows["out"]), json.loads(linux["out"])
        if source in MEASURED:
            # Measured in Windows' fonts: the same finding, its pixels its own.
            for report in (found, expected):
                report["findings"] = [(f["file"], f["line"], f["severity"]) for f in report["findings"]]
        self.assertEqual(found, expected)

    def same_output(self, source, arguments, linux, windows):
        self.assertEqual((windows["code"], windows["out"], windows["err"]), (linux["code"], linux["out"], linux["err"]))
        self.assertEqual(windows["files"], linux["files"])

    def same_fixed(self, source, arguments, linux, windows):
        self.same_output(source, arguments, linux, windows)
        if windows["files"] != tree(os.path.join(FIXTURES, source)):
            # What was fixed reads as on Linux, with nothing left to fix.
            cds = [os.path.join(r["folder"], source) for r in (linux, windows)]
            found = json.loads(self.wine("check", "--json", windows_path(cds[1])).stdout)
            self.assertEqual(found["findings"], json.loads(linux_tool("check", "--json", cds[0]).stdout)["findings"])
            self.assertEqual([f for f in found["findings"] if f["severity"] != "note"], [])

    def same_picture(self, source, arguments, linux, windows):
        self.same_output(source, arguments, linux, windows)
        picture = sample_cd.read_png(os.path.join(windows["folder"], "menü.png"))
        self.assertEqual(picture[:2], sample_cd.read_png(os.path.join(linux["folder"], "menü.png"))[:2])
        # Drawn in Windows' fonts: the picture is the one the Windows tool draws in a plain folder.
        plain = os.path.join(self.work, "plain-" + os.path.basename(windows["folder"]))
        os.makedirs(plain)
        self.addCleanup(shutil.rmtree, plain, True)
        cd = stage(source, os.path.join(plain, "cd"))
        reference = os.path.join(plain, "menu.png")
        options = [a for a in arguments if isinstance(a, str) and a != "--out"]
        result = self.wine("preview", windows_path(cd), "--out", windows_path(reference), *options)
        self.assertEqual(result.returncode, windows["code"], result.stderr)
        self.assertEqual(picture, sample_cd.read_png(reference))

    def same_page(self, source, arguments, linux, windows):
        self.same_output(source, arguments, linux, windows)
        pages = []
        for result in (linux, windows):
            with open(os.path.join(result["folder"], "Prüfung.html"), encoding="utf-8") as f:
                pages.append(normalised(re.sub(r'src="data:[^"]*"', 'src=""', f.read()), result["folder"]))
        self.assertEqual(pages[1], pages[0])

    def same_image(self, source, arguments, linux, windows):
        for program in ("xorriso", "isoinfo"):
            if not shutil.which(program):
                self.skipTest(f"{program} is not installed (scripts/setup installs it)")
        self.same_output(source, arguments, linux, windows)
        if linux["code"] != 0:
            return
        self.assertIn("read back: ", windows["out"])
        listings = [image_listing(os.path.join(r["folder"], "Προϊόν.iso"), r["folder"]) for r in (linux, windows)]
        # Part by part, so that a difference reads without the files' bytes.
        for found, expected in zip(listings[1], listings[0]):
            self.assertEqual(found, expected)
        modes = {name: mode for mode, _, name in listings[1][1]}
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
        shutil.copy(os.path.join(os.path.dirname(CDSTART_EXE), "start.exe"), cls.cd)

    def test_the_console_shows_the_umlauts(self):
        brand = ("--version", "27.1.0.3", "--product", "Praxisverwaltung für Ärzte")
        cases = (
            # command, its arguments, the lines of the Linux tool's output to look for, a text of one
            ("check", ("cd",), lambda line: line.startswith(("start.ini:", "Viewer/")),
             'sub-menu, entry 1 "Betrachter für Handbücher und Formulare installieren"'),
            ("settings", (("cd", "start.ini"),), lambda line: True, "HEADER/header=Beispiel-CD 2026"),
            ("brand", ("cd", *brand), lambda line: True,
             'start.exe: version 27.1.0.3, product "Praxisverwaltung für Ärzte"'),
        )
        for number, (command, arguments, wanted, example) in enumerate(cases):
            with self.subTest(command=command):
                screens = []
                for system in ("linux", "windows"):
                    # A copy of the CD of each, for the commands that write to it.
                    cd = os.path.join(self.work, "Jürgen", f"{system}-{number}", "Produkt-CD")
                    shutil.copytree(self.cd, cd, symlinks=True)
                    args = [os.path.join(cd, *a[1:]) if isinstance(a, tuple) else cd if a == "cd" else a
                            for a in arguments]
                    if system == "linux":
                        screens.append(linux_tool(command, *args).stdout.decode("utf-8"))
                        continue
                    shown = os.path.join(self.work, f"shown-{number}.txt")
                    result = subprocess.run([WINE_RUN, self.probe, windows_path(shown), windows_path(CDSTART_EXE),
                                             command, *[windows_path(a) if os.path.isabs(a) else a for a in args]],
                                            env=self.env, capture_output=True, timeout=180)
                    self.assertNotEqual(result.returncode, 100, result.stderr)
                    with open(shown, encoding="utf-8") as f:
                        screens.append(f.read())
                linux, screen = screens
                # The console's rows are 200 characters wide.
                lines = [line for line in linux.splitlines() if wanted(line) and len(line) <= 200]
                self.assertTrue([line for line in lines if example in line], lines)
                for line in lines:
                    self.assertIn(line, screen.splitlines())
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

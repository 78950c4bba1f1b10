#!/usr/bin/env python3
"""`cdstart iso`, the disc image of a CD folder, as an author makes it and as a user's PC reads
it back: the staged sample CD without its menu programs and autorun files, which the image gets
and the folder does not, written once and read back with xorriso (the Rock Ridge and the Joliet
tree) and extracted with osirrox; the extracted menu started under Xvfb. Then the refusals:
errors of the check, a file that cannot be read, an image that fits no disc, a disk that fills
up, and no half-written image after any. The author's folder is left as it was, every time."""

import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import sample_cd  # noqa: E402

LABEL = "BEISPIEL_CD_2026"  # from the sample's title, "Beispiel-CD 2026"
ADDED = ("start.exe", "start", "autorun.inf", "autorun")  # what a folder may lack and the image gets
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
WIN32_ZEIGE = os.path.join(ROOT, "build", "win32", "bin", "zeige.exe")
# The main window in debug mode, centred on the 1024 x 768 screen by Wine's virtual desktop,
# and its strip of diagnostics: the two path lines below the picture.
MAIN = ((1024 - 584) // 2, (768 - 556) // 2)
STRIP = (MAIN[0], MAIN[1] + 454, 584, 60)


def cdstart(*args, **kwargs):
    return subprocess.run([harness.tool("cdstart"), *args], capture_output=True, timeout=300,
                          **kwargs)


def release(name):
    """The release program the tool adds to a disc (build/<target>/release)."""
    build = os.path.dirname(os.path.dirname(harness.tool("cdstart")))
    if name == "start.exe":
        return os.path.join(os.path.dirname(build), "win32", "release", name)
    return os.path.join(build, "release", name)


def xorriso(*args):
    return subprocess.run(["xorriso", *args], capture_output=True, text=True, timeout=120,
                          check=True).stdout


def staged_sample(dest):
    """The sample CD staged with the Windows stand-in program in its places, less what `iso`
    is to add: the menu programs and the autorun files."""
    cd = sample_cd.stage(dest)
    for relative in sample_cd.STAND_INS:
        shutil.copy(WIN32_ZEIGE, os.path.join(cd, relative))
    for name in ("start", "autorun", "autorun.inf"):
        os.remove(os.path.join(cd, name))
    return cd


def snapshot(root):
    """Every name below the folder with its mode, and each file's bytes (a large one's size and
    time): what `iso` is to leave as it found it."""
    found = {}
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            if stat.S_ISLNK(st.st_mode):
                data = os.readlink(path)
            elif stat.S_ISREG(st.st_mode) and st.st_size > 2**24:
                data = (st.st_size, st.st_mtime_ns)
            elif stat.S_ISREG(st.st_mode):
                with open(path, "rb") as f:
                    data = f.read()
            else:
                data = None
            found[os.path.relpath(path, root)] = (st.st_mode, data)
    return found


def rr_modes(iso):
    """The Rock Ridge modes of the image's files, as xorriso lists them."""
    listing = xorriso("-indev", iso, "-find", "/", "-type", "f", "-exec", "lsdl", "--")
    return {line.split("'")[1].lstrip("/"): line.split()[0]
            for line in listing.splitlines() if line.startswith("-")}


def files_below(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = path
    return found


class ImageOfTheSampleCd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(release("start.exe")) or not os.path.isfile(WIN32_ZEIGE):
            raise unittest.SkipTest("the sample CD's disc needs the Windows build (scripts/build win32)")
        cls.dir = tempfile.mkdtemp(prefix="cdstart-iso-")
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        cls.cd = staged_sample(os.path.join(cls.dir, "cd"))
        # A name longer than ISO 9660's own, which Windows reads from the Joliet tree.
        cls.long_name = "Ausf\u00fchrliche Hinweise zur Installation der Beispiel-Software.txt"
        with open(os.path.join(cls.cd, "Handbuch", cls.long_name), "w", encoding="utf-8") as f:
            f.write("Hinweise\n")
        cls.iso = os.path.join(cls.dir, "disc.iso")
        cls.before = snapshot(cls.cd)
        cls.result = cdstart("iso", cls.cd, "--out", cls.iso)
        cls.out = cls.result.stdout.decode()
        cls.extracted = os.path.join(cls.dir, "extracted")
        if cls.result.returncode == 0:
            subprocess.run(["osirrox", "-indev", cls.iso, "-extract", "/", cls.extracted],
                           capture_output=True, timeout=120, check=True)

    def test_written_with_what_it_added(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr.decode())
        self.assertIn("check: 0 errors", self.out)
        for name in ("start.exe", "start"):
            self.assertIn(f"adding {name} to the image: the ", self.out)
            self.assertIn(f"from {release(name)}", self.out)
        self.assertIn("adding autorun.inf to the image: the one cdstart init writes", self.out)
        self.assertIn("adding autorun to the image: the one cdstart init writes", self.out)
        self.assertTrue(snapshot(self.cd) == self.before, "the CD folder is as it was")
        size = os.path.getsize(self.iso)
        self.assertRegex(self.out, rf"{re.escape(self.iso)}: {size} bytes \([0-9.]+ MB\), "
                                   rf"label {LABEL}; fits a 650 MB CD\n")
        self.assertFalse(os.path.exists(self.iso + ".part"))

    def test_read_back_every_file_with_its_content_names_and_modes(self):
        expected = files_below(self.cd)
        expected.update({name: release(name) for name in ("start.exe", "start")})
        extracted = files_below(self.extracted)
        self.assertEqual(sorted(extracted), sorted([*expected, "autorun.inf", "autorun"]))
        for relative, source in expected.items():
            with open(source, "rb") as a, open(extracted[relative], "rb") as b:
                self.assertTrue(a.read() == b.read(), f"{relative} has its content")
        with open(extracted["autorun.inf"], "rb") as f:
            self.assertIn(b"open=start.exe\r\n", f.read())
        with open(extracted["autorun"], "rb") as f:
            self.assertTrue(f.read().startswith(b"#!/bin/sh\n"))
        for name in ("start", "autorun"):
            self.assertTrue(os.access(extracted[name], os.X_OK), f"{name} keeps its run bits")
        self.assertFalse(os.access(extracted["start.ini"], os.X_OK))

        # The Rock Ridge tree as xorriso lists it, modes included.
        modes = rr_modes(self.iso)
        self.assertEqual(set(modes), set(extracted))
        for name, mode in [("start", "-r-xr-xr-x"), ("autorun", "-r-xr-xr-x"),
                           ("autorun.inf", "-r--r--r--"), ("start.ini", "-r--r--r--")]:
            self.assertEqual(modes[name], mode, name)

        # The Joliet tree, which Windows reads: the same names, the long one whole.
        joliet = xorriso("-rockridge", "off", "-joliet", "on", "-indev", self.iso,
                         "-find", "/", "-type", "f")
        names = {line.strip().strip("'").lstrip("/") for line in joliet.splitlines() if line.strip()}
        self.assertEqual(names, set(extracted))
        self.assertIn(f"Handbuch/{self.long_name}", names)

    def test_label(self):
        info = xorriso("-indev", self.iso, "-pvd_info")
        self.assertRegex(info, rf"Volume Id\s*:\s*{LABEL}\n")
        self.assertIn("Joliet", xorriso("-indev", self.iso, "-toc"))

    def test_the_extracted_menu_shows_the_sample_cd(self):
        x = harness.XServer()
        self.addCleanup(x.stop)
        prog = harness.Program([os.path.join(self.extracted, "autorun")], x, cwd="/")
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window")
        sample_cd.open_sub_menu(x, prog, win)


    # --- Windows: the extracted tree as the CD-ROM drive D: of a Wine prefix ---------------------
    def cd_drive(self, prefix, letter):
        """Maps the extracted tree as a CD-ROM drive: the drive's link and its type."""
        link = os.path.join(prefix, "dosdevices", letter.lower() + ":")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(self.extracted, link)
        self.addCleanup(os.remove, link)
        subprocess.run(["wine", "reg", "add", r"HKLM\Software\Wine\Drives", "/v", letter.lower() + ":",
                        "/d", "cdrom", "/f"], env=self.wine_env, capture_output=True, timeout=120,
                       check=True)

    def strip_after_click(self, x, letter):
        """Starts <letter>:\\start.exe -d, clicks entry 3 (the stand-in program with two
        parameters) and returns the strip of diagnostics once it shows the paths."""
        prog = harness.Program(["wine", letter + ":\\start.exe", "-d"], x, env=self.wine_env)
        self.addCleanup(prog.stop)
        close = (MAIN[0] + 540, MAIN[1] + 292)
        entry3 = (MAIN[0] + 150, MAIN[1] + 177)
        # The window is up when the close zone raises its frame under the pointer.
        x.move(*close)
        harness.wait_for(lambda: x.pixel(close[0] - 30, MAIN[1] + 284) == (255, 255, 255),
                         timeout=30, what="the main window from the CD")
        empty = x.pixels(*STRIP)
        x.move(*entry3)
        harness.wait_for(lambda: x.pixel(MAIN[0] + 30, MAIN[1] + 160) == (255, 255, 255),
                         timeout=20, what="entry 3's frame")
        x.click(*entry3)
        strip = harness.wait_for(lambda: (lambda p: p if p != empty else None)(x.pixels(*STRIP)),
                                 timeout=20, what="the strip's paths")
        # Both lines drawn: read until two reads in a row agree.
        reads = [strip]

        def still():
            reads.append(x.pixels(*STRIP))
            return reads[-1] if reads[-1] == reads[-2] else None

        strip = harness.wait_for(still, timeout=5, what="a still strip")
        x.screenshot(os.path.join(self.dir, f"drive-{letter}.png"))
        prog.stop()
        subprocess.run(["wineserver", "-k"], env=self.wine_env, check=False, timeout=60)
        return strip

    def test_the_windows_menu_runs_from_the_cd_in_drive_d(self):
        if harness.no_wine():
            self.skipTest(harness.no_wine())
        if not os.path.isfile(release("start.exe")):
            self.skipTest("no 32-bit start.exe (scripts/build win32)")
        prefix = os.path.join(ROOT, "build", "wineprefix-e2e-cdrom-win32")
        self.wine_env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                             WINEDLLOVERRIDES="mscoree,mshtml=")
        x = harness.XServer()
        self.addCleanup(x.stop)
        # The prefix is made on first use (scripts/wine-run), then gets the drives.
        tool = os.path.join(ROOT, "build", "win32", "bin", "cdstart.exe")
        subprocess.run([WINE_RUN, tool, "--help"], timeout=300,
                       env=dict(x.env, CDSTART_WINEPREFIX=prefix), capture_output=True, check=False)
        subprocess.run(["wineserver", "-k"], env=self.wine_env, check=False, timeout=60)
        self.addCleanup(subprocess.run, ["wineserver", "-k"], env=self.wine_env, check=False,
                        timeout=60)
        self.cd_drive(prefix, "D")
        self.cd_drive(prefix, "E")
        on_d = self.strip_after_click(x, "D")
        on_e = self.strip_after_click(x, "E")
        # The strip shows "Pfad ***  D:\\Programme\\" and "Pfad mit Datei ***  D:\\Programme\\
        # zeige.exe": from the other drive, only the drive letter of each line differs.
        rows = [r for r in range(STRIP[3]) if on_d[r] != on_e[r]]
        self.assertTrue(rows, "the paths name the drive the menu was started from")
        lines, columns = [], []
        for r in rows:
            if not lines or r > lines[-1][-1] + 1:
                lines.append([])
                columns.append(set())
            lines[-1].append(r)
            columns[-1] |= {c for c in range(STRIP[2]) if on_d[r][c] != on_e[r][c]}
        self.assertEqual(len(lines), 2, "two path lines")
        for cols in columns:
            self.assertLessEqual(max(cols) - min(cols), 12, "one letter differs, nothing else")
        self.assertLess(min(columns[0]), min(columns[1]), "the letter follows the longer label")


class Refusals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # `init` copies the release programs of every build into the new CD.
        if not os.path.isfile(release("start.exe")):
            raise unittest.SkipTest("a new CD needs the Windows build (scripts/build win32)")

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cdstart-iso-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.iso = os.path.join(self.dir, "disc.iso")

    def new_cd(self):
        """A new CD less what `iso` adds to the image."""
        cd = os.path.join(self.dir, "cd")
        self.assertEqual(cdstart("init", cd).returncode, 0)
        for name in ADDED:
            if os.path.exists(os.path.join(cd, name)):
                os.remove(os.path.join(cd, name))
        return cd

    def run_iso(self, cd, *args, **kwargs):
        """`cdstart iso`, which leaves the folder as it was whatever the outcome."""
        before = snapshot(cd)
        result = cdstart("iso", cd, *args, **kwargs)
        self.assertTrue(snapshot(cd) == before, "the CD folder is as it was: " +
                        result.stdout.decode() + result.stderr.decode())
        return result

    def assert_refused(self, result, message, code=1):
        self.assertEqual(result.returncode, code, result.stdout.decode() + result.stderr.decode())
        self.assertRegex(result.stderr.decode(), message)
        self.assertEqual(sorted(os.listdir(self.dir)), ["cd"], "no image, whole or in part")

    def test_refusals(self):
        cd = self.new_cd()
        entry = os.path.join(cd, "Handbuch", "handbuch.htm")
        cases = [
            ("an error of the check", lambda: os.remove(entry), [],
             r"the check found errors; nothing was written \(--force writes anyway\)"),
            ("a link that leads nowhere", lambda: os.symlink("nirgends.pdf", os.path.join(cd, "lizenz", "alt.pdf")), [],
             r"cannot read .*/lizenz/alt.pdf: .*nothing was written"),
            ("a named pipe", lambda: os.mkfifo(os.path.join(cd, "demo", "pipe")), [],
             r"/demo/pipe is neither a file nor a folder; nothing was written"),
            ("a label a disc cannot have", None, ["--label", "Meine CD!"], r"cannot be a disc's"),
            ("an image inside the folder", None, ["--out", os.path.join(cd, "disc.iso")],
             r"cannot be written into the CD folder"),
        ]
        for what, change, args, message in cases:
            with self.subTest(what):
                shutil.rmtree(cd)
                self.new_cd()
                if change:
                    change()
                code = 2 if "label" in what else 1
                self.assert_refused(self.run_iso(cd, "--out", self.iso, *args), message, code)

    def test_force_writes_despite_the_check(self):
        cd = self.new_cd()
        os.remove(os.path.join(cd, "Handbuch", "handbuch.htm"))
        result = self.run_iso(cd, "--out", self.iso, "--force", "--label", "handbuch_fehlt")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("check: 1 errors,", result.stdout.decode(), "only the missing entry's")
        self.assertIn("handbuch.htm", result.stderr.decode(), "the findings are still shown")
        self.assertEqual(sorted(os.listdir(self.dir)), ["cd", "disc.iso"], "nothing else beside it")
        self.assertRegex(xorriso("-indev", self.iso, "-pvd_info"), r"Volume Id\s*:\s*HANDBUCH_FEHLT\n")
        modes = rr_modes(self.iso)
        self.assertIn("start.exe", modes)
        for name, mode in [("start", "-r-xr-xr-x"), ("autorun", "-r-xr-xr-x"),
                           ("autorun.inf", "-r--r--r--")]:
            self.assertEqual(modes[name], mode, name)

    def test_sizes_progress_and_a_full_disk(self):
        cd = self.new_cd()
        # Sparse files: large images without writing large files.
        big = os.path.join(cd, "demo", "daten.bin")
        with open(big, "wb") as f:
            f.truncate(5 * 10**9)
        self.assert_refused(self.run_iso(cd, "--out", self.iso),
                            r"fits no CD and no DVD; nothing was written")
        with open(big, "wb") as f:
            f.truncate(690 * 10**6)
        limited = lambda: (signal.signal(signal.SIGXFSZ, signal.SIG_IGN),
                           resource.setrlimit(resource.RLIMIT_FSIZE, (200 * 10**6, 200 * 10**6)))
        result = self.run_iso(cd, "--out", self.iso, preexec_fn=limited)
        self.assertIn("fits a 700 MB CD (not a 650 MB one)", result.stdout.decode())
        self.assertIn("writing " + self.iso + ": 10 %", result.stderr.decode(), "a progress line")
        self.assert_refused(result, r"cannot write .*disc\.iso\.part: File too large; nothing was written")


if __name__ == "__main__":
    unittest.main()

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


_between = {}


def between_read_and_write(command, at="CDSTART_BETWEEN"):
    """The environment in which `cdstart iso` runs the shell command once, after it has read the
    CD folder and before it writes the image (or, with at="CDSTART_AT_RENAME", a command runs
    once after its first rename): between_read_and_write.c, preloaded."""
    if "library" not in _between:
        work = tempfile.mkdtemp(prefix="cdstart-between-")
        library = os.path.join(work, "between_read_and_write.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-o", library,
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "between_read_and_write.c"),
                        "-ldl"], check=True, timeout=120)
        _between["library"] = library
    # The sanitizer build's runtime would otherwise insist on being loaded first.
    asan = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
    return dict(os.environ, LD_PRELOAD=_between["library"], ASAN_OPTIONS=asan, **{at: command})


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
        # A Windows program without run bits (as a Windows folder has it) and a text with them.
        os.chmod(os.path.join(cls.cd, "demo", "setup.exe"), 0o644)
        os.chmod(os.path.join(cls.cd, "Handbuch", cls.long_name), 0o755)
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
            inf = f.read()
        self.assertIn(b"open=start.exe\r\n", inf)
        self.assertIn(b"label=Beispiel-CD 2026\r\n", inf, "the menu's title names the drive")
        self.assertIn(b"action=Beispiel-CD 2026 starten\r\n", inf, "and the AutoPlay prompt's line")
        with open(extracted["autorun"], "rb") as f:
            self.assertTrue(f.read().startswith(b"#!/bin/sh\n"))
        for name in ("start", "autorun"):
            self.assertTrue(os.access(extracted[name], os.X_OK), f"{name} keeps its run bits")
        self.assertFalse(os.access(extracted["start.ini"], os.X_OK))

        # The Rock Ridge tree as xorriso lists it, modes included.
        modes = rr_modes(self.iso)
        self.assertEqual(set(modes), set(extracted))
        for name, mode in [("start", "-r-xr-xr-x"), ("autorun", "-r-xr-xr-x"),
                           ("autorun.inf", "-r--r--r--"), ("start.ini", "-r--r--r--"),
                           ("demo/setup.exe", "-r-xr-xr-x"),
                           (f"Handbuch/{self.long_name}", "-r-xr-xr-x")]:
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
        self.assertEqual(joliet_label(self.iso), "Beispiel-CD 2026")
        self.assertIn('the disc\'s name: on Windows "Beispiel-CD 2026" (autorun.inf\'s label=), on '
                      'Linux "Beispiel-CD 2026" (its Joliet name; ISO 9660: BEISPIEL_CD_2026)', self.out)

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


class NewCd(unittest.TestCase):
    """A new CD for each case, and an image beside it."""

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


class Refusals(NewCd):

    def test_refusals(self):
        cd = self.new_cd()
        entry = os.path.join(cd, "Handbuch", "handbuch.htm")
        cases = [
            ("an error of the check", lambda: os.remove(entry), [],
             r"the check found errors; nothing was written \(--force writes anyway\)"),
            ("a link that leads nowhere", lambda: os.symlink("nirgends.pdf", os.path.join(cd, "lizenz", "alt.pdf")), [],
             r"lizenz/alt.pdf: error: is a link to nirgends.pdf, which leads nowhere"),
            ("a named pipe", lambda: os.mkfifo(os.path.join(cd, "demo", "pipe")), [],
             r"demo/pipe: error: is neither a file nor a folder"),
            ("a label a disc cannot have", None, ["--label", "Teil 1: Handbuch"], r"cannot be a disc's"),
            ("a label longer than Joliet's", None, ["--label", "Meine Produkt-CD 2"], r"up to 16 characters"),
            ("an image inside the folder", None, ["--out", os.path.join(cd, "disc.iso")],
             r"cannot be written into the CD folder"),
        ]
        for what, change, args, message in cases:
            with self.subTest(what):
                shutil.rmtree(cd)
                self.new_cd()
                if change:
                    change()
                code = 2 if " label " in what else 1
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
        self.assert_refused(result, r"cannot write .*disc\.iso\.cdstart-tmp-\w+: File too large; "
                                    r"nothing was written")


def joliet_names(iso):
    """The files of the Joliet tree as Windows lists them (isoinfo -J, names in Latin-1), without
    ";1" and the dot Joliet gives a name without extension."""
    out = subprocess.run(["isoinfo", "-J", "-j", "iso8859-1", "-f", "-i", iso],
                         capture_output=True, timeout=120, check=True).stdout.decode("latin-1")
    return {re.sub(r"\.?;1$", "", line).lstrip("/") for line in out.splitlines() if line.strip()}


def joliet_label(iso):
    """The Joliet volume name (the supplementary descriptor's, UCS-2), as Windows reads it."""
    with open(iso, "rb") as f:
        f.seek(17 * 2048)
        descriptor = f.read(2048)
    assert descriptor[0:6] == b"\x02CD001", "a Joliet descriptor in sector 17"
    return descriptor[40:72].decode("utf-16-be").rstrip()


def extents(iso, joliet=False):
    """Where each file's content lies in the image, its first block and its number of blocks, by
    the file's path in the Rock Ridge or the Joliet tree (xorriso's report_lba)."""
    trees = ("-rockridge", "off", "-joliet", "on") if joliet else ()
    report = xorriso(*trees, "-indev", iso, "-find", "/", "-type", "f", "-exec", "report_lba", "--")
    found = {}
    for line in report.splitlines():
        if line.startswith("File data lba:"):
            _, start, blocks, _, path = line.split(",", 4)
            found[path.strip().strip("'").lstrip("/")] = (int(start), int(blocks))
    return found


def rock_ridge_names(iso):
    """Every file and folder of the Rock Ridge tree as Linux lists it (xorriso)."""
    listing = xorriso("-indev", iso, "-find", "/")
    return {line.strip().strip("'").lstrip("/") for line in listing.splitlines()
            if line.strip() and line.strip() != "'/'"}


class WhatGoesOnTheDisc(NewCd):
    """The image holds exactly the folder, in both trees, or `check` names what keeps it from
    doing so and `iso` refuses: links leading out, names Windows cannot open, a file that
    changes while the image is written. Junk is left out and named. Read back with xorriso
    (Rock Ridge, as Linux) and isoinfo -J (Joliet, as Windows)."""

    def check(self, cd):
        return cdstart("check", cd)

    def test_links_leading_out_are_refused_even_with_force(self):
        secret = os.path.join(self.dir, "geheim.txt")
        cases = [
            ("a link to a file outside", "Handbuch/geheim.txt", lambda cd: secret,
             r"is a link to .*/geheim\.txt, outside the CD folder"),
            ("a relative link out", "lizenz/alt.txt", lambda cd: "../../geheim.txt",
             r"is a link to .*/geheim\.txt, outside the CD folder"),
            ("a link to the image's folder", "demo/ausgabe", lambda cd: self.dir,
             r"is a link to .*, outside the CD folder"),
            ("a link to a folder that holds it", "demo/zurueck", lambda cd: "..",
             r"is a link to a folder that holds it"),
        ]
        for what, link, target, message in cases:
            with self.subTest(what):
                cd = os.path.join(self.dir, "cd")
                shutil.rmtree(cd, True)
                self.new_cd()
                with open(secret, "w") as f:
                    f.write("privat\n")
                os.symlink(target(cd), os.path.join(cd, link))
                checked = self.check(cd)
                self.assertEqual(checked.returncode, 1)
                self.assertRegex(checked.stdout.decode(), re.escape(link) + ": error: " + message)
                result = self.run_iso(cd, "--out", self.iso, "--force")
                os.remove(secret)
                self.assert_refused(result, re.escape(link) + " " + message + ".*nothing was written")

    def test_a_link_inside_is_written_as_its_file(self):
        cd = self.new_cd()
        os.symlink("../lizenz/lizenz.txt", os.path.join(cd, "Handbuch", "lizenz.txt"))
        os.symlink("Handbuch", os.path.join(cd, "Anleitung"))
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        extracted = os.path.join(self.dir, "extracted")
        subprocess.run(["osirrox", "-indev", self.iso, "-extract", "/", extracted],
                       capture_output=True, timeout=120, check=True)
        with open(os.path.join(cd, "lizenz", "lizenz.txt"), "rb") as f:
            licence = f.read()
        for path in ("Handbuch/lizenz.txt", "Anleitung/lizenz.txt", "Anleitung/handbuch.htm"):
            full = os.path.join(extracted, path)
            self.assertFalse(os.path.islink(full), f"{path} is a file on the disc")
            self.assertTrue(os.path.isfile(full), path)
        with open(os.path.join(extracted, "Handbuch", "lizenz.txt"), "rb") as f:
            self.assertEqual(f.read(), licence)
        self.assertIn("Anleitung/lizenz.txt", joliet_names(self.iso))

    def test_two_names_of_one_file_are_stored_once(self):
        cd = self.new_cd()
        names = ("demo/daten.bin", "Handbuch/daten.bin")  # a hard link
        content = os.urandom(300 * 1024)
        with open(os.path.join(cd, names[0]), "wb") as f:
            f.write(content)
        os.link(os.path.join(cd, names[0]), os.path.join(cd, names[1]))
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        for joliet in (False, True):
            with self.subTest("Joliet" if joliet else "Rock Ridge"):
                where = extents(self.iso, joliet)
                self.assertEqual(where[names[0]], where[names[1]], "one extent for both names")
                self.assertEqual(len(set(where.values())), len(where) - 1, "every other file its own")
                tree = os.path.join(self.dir, "joliet" if joliet else "rock-ridge")
                trees = ("-rockridge", "off", "-joliet", "on") if joliet else ()
                subprocess.run(["osirrox", *trees, "-indev", self.iso, "-extract", "/", tree],
                               capture_output=True, timeout=120, check=True)
                for name in names:
                    with open(os.path.join(tree, name), "rb") as f:
                        self.assertTrue(f.read() == content, f"{name} has the file's bytes")
                shutil.rmtree(tree)

        # Changed through one name after it was read: both names are refused.
        os.remove(self.iso)
        env = between_read_and_write("echo mehr >> " + os.path.join(cd, names[1]))
        result = cdstart("iso", cd, "--out", self.iso, env=env)
        for name in names:
            self.assertRegex(result.stderr.decode(),
                             re.escape(name) + " holds other bytes in the image's Rock Ridge tree")
        self.assert_refused(result, r"the image read back is not the folder; nothing was written")

    def test_the_output_is_never_written_through_a_link(self):
        cd = self.new_cd()
        victim = os.path.join(self.dir, "opfer.txt")
        with open(victim, "w") as f:
            f.write("bleibt\n")
        os.symlink(victim, self.iso)
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 1)
        self.assertIn("is a link", result.stderr.decode())
        os.remove(self.iso)
        # A planted link under the name a temporary file once had is not followed either.
        for name in ("disc.iso.part", "disc.iso.cdstart-tmp-aaaaaaaa"):
            os.symlink(victim, os.path.join(self.dir, name))
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        with open(victim) as f:
            self.assertEqual(f.read(), "bleibt\n")
        self.assertFalse(os.path.islink(self.iso))
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["cd", "disc.iso", "disc.iso.cdstart-tmp-aaaaaaaa", "disc.iso.part", "opfer.txt"])

    def test_a_file_changed_while_the_image_is_written(self):
        cases = [
            ("truncated", "truncate -s 3 {f}",
             r"Handbuch/handbuch.htm holds other bytes in the image's Rock Ridge tree(.|\n)*the image read back is not "
             r"the folder; nothing was written"),
            ("grown", "echo mehr >> {f}",
             r"Handbuch/handbuch.htm holds other bytes in the image's Joliet tree(.|\n)*the image read back is not the "
             r"folder; nothing was written"),
            ("removed", "rm {f}", r"cannot add Handbuch/handbuch.htm: .*; nothing was written"),
        ]
        for what, command, message in cases:
            with self.subTest(what):
                cd = os.path.join(self.dir, "cd")
                shutil.rmtree(cd, True)
                self.new_cd()
                manual = os.path.join(cd, "Handbuch", "handbuch.htm")
                # Between reading the folder and writing the image: deterministic, no race.
                env = between_read_and_write(command.format(f=manual))
                result = cdstart("iso", cd, "--out", self.iso, "--force", env=env)
                self.assert_refused(result, message)

    def test_junk_is_left_out_and_named(self):
        cd = self.new_cd()
        junk = [".git/config", ".DS_Store", "Thumbs.db", "Handbuch/desktop.ini",
                "Handbuch/handbuch.htm~", "start.ini.bak", "Viewer/viewer.ini.bak2",
                "Handbuch/.handbuch.htm.swp", "._start.ini"]
        for name in junk:
            os.makedirs(os.path.dirname(os.path.join(cd, name)), exist_ok=True)
            with open(os.path.join(cd, name), "w") as f:
                f.write("x\n")
        kept = os.path.join(cd, "Handbuch", "alt.bak")  # not fix's: it goes on the disc
        with open(kept, "w") as f:
            f.write("x\n")
        checked = self.check(cd).stdout.decode()
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        out = result.stdout.decode()
        on_disc = rock_ridge_names(self.iso)
        windows = joliet_names(self.iso)
        for name in junk:
            shown = ".git/" if name.startswith(".git/") else name
            self.assertIn(f"left out: {shown}: ", out)
            self.assertIn(f"{shown}: note: left out of the disc image: ", checked)
            self.assertNotIn(name, on_disc)
            self.assertNotIn(name, windows)
        self.assertNotIn(".git", on_disc)
        self.assertIn("Handbuch/alt.bak", on_disc)
        self.assertIn("Handbuch/alt.bak", windows)

    def test_names_windows_cannot_open(self):
        deep = "Handbuch/" + "/".join(c * 30 for c in "abcd")
        cases = [
            ("a device name", "Handbuch/con.txt", r"is that of the device con"),
            ("a device name with another extension", "aux.pdf", r"is that of the device aux"),
            ("a trailing dot", "Handbuch/Liesmich.", r"ends in a dot"),
            ("a trailing blank", "Handbuch/Liesmich ", r"ends in a blank"),
            ("a semicolon", "a;b.txt", r'holds ";"'),
            ("a name longer than Joliet holds", "Handbuch/" + "n" * 100 + ".txt",
             r"has 104 characters, more than the 103"),
            ("a path longer than Windows opens", deep + "/" + "e" * 100 + "/" + "f" * 30 + ".txt",
             r"its path from D:\\ has 271 characters, more than the 259"),
        ]
        for what, name, message in cases:
            with self.subTest(what):
                cd = os.path.join(self.dir, "cd")
                shutil.rmtree(cd, True)
                self.new_cd()
                path = os.path.join(cd, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write("x\n")
                checked = self.check(cd)
                self.assertEqual(checked.returncode, 1, checked.stdout.decode())
                self.assertRegex(checked.stdout.decode(), re.escape(name) + r": error: .*" + message)
                self.assert_refused(self.run_iso(cd, "--out", self.iso), r"the check found errors")

        # Names alike but for the letter case: Windows sees one of them.
        cd = os.path.join(self.dir, "cd")
        shutil.rmtree(cd, True)
        self.new_cd()
        for name in ("Readme.txt", "README.TXT"):
            with open(os.path.join(cd, name), "w") as f:
                f.write(name + "\n")
        checked = self.check(cd).stdout.decode()
        self.assertRegex(checked, r"(Readme\.txt|README\.TXT): error: differs from "
                                  r"(README\.TXT|Readme\.txt) only in letter case: Windows sees "
                                  r"one of them only")

    def test_long_names_and_paths_reach_windows(self):
        cd = self.new_cd()
        # 195 characters from the root, a name of 80: beyond Joliet's standard, within what
        # Windows opens.
        folder = os.path.join(cd, "Handbuch", *(c * 30 for c in "abcd"))
        os.makedirs(folder)
        long_name = "Ausf\u00fchrliche Hinweise " + "x" * 52 + ".txt"
        with open(os.path.join(folder, long_name), "w") as f:
            f.write("Hinweise\n")
        relative = os.path.relpath(os.path.join(folder, long_name), cd)
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn(relative, joliet_names(self.iso))
        self.assertIn(relative, rock_ridge_names(self.iso))
        self.assertIn("read back: ", result.stdout.decode())

    def test_fix_keeps_one_backup_which_the_disc_leaves_out(self):
        cd = self.new_cd()
        start = os.path.join(cd, "start.ini")
        with open(start, "rb") as f:
            crlf = f.read()
        with open(start, "wb") as f:
            f.write(crlf.replace(b"\r\n", b"\n"))
        fixed = cdstart("fix", cd)
        self.assertEqual(fixed.returncode, 0, fixed.stderr.decode())
        self.assertIn("the file as it was: start.ini.bak", fixed.stdout.decode())
        with open(start, "rb") as f:
            self.assertEqual(f.read(), crlf)
        self.assertEqual(cdstart("fix", cd).returncode, 0, "nothing more to fix")
        self.assertEqual(sorted(n for n in os.listdir(cd) if n.startswith("start.ini")),
                         ["start.ini", "start.ini.bak"], "one backup, no temporary file")
        result = self.run_iso(cd, "--out", self.iso)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("left out: start.ini.bak: a backup that cdstart fix keeps", result.stdout.decode())
        self.assertNotIn("start.ini.bak", rock_ridge_names(self.iso))

        # An editor's save while fix runs (here: once its backup is made) is kept, and so is the
        # folder: no backup, no temporary file, and the file is fixed by the next run.
        with open(start, "wb") as f:
            f.write(crlf.replace(b"\r\n", b"\n"))
        os.remove(start + ".bak")
        saved = crlf.replace(b"\r\n", b"\n").replace(b"[", b"; gespeichert\n[", 1)
        with open(os.path.join(self.dir, "saved.ini"), "wb") as f:
            f.write(saved)
        editor = between_read_and_write(f"cp {os.path.join(self.dir, 'saved.ini')} {start}", at="CDSTART_AT_RENAME")
        raced = cdstart("fix", cd, env=editor)
        self.assertEqual(raced.returncode, 1, raced.stdout.decode())
        self.assertIn("start.ini cannot be written (it changed while it was fixed); left as it was",
                      raced.stderr.decode())
        with open(start, "rb") as f:
            self.assertEqual(f.read(), saved, "the editor's save")
        self.assertEqual(sorted(n for n in os.listdir(cd) if n.startswith("start.ini")), ["start.ini"])
        self.assertEqual(cdstart("fix", cd).returncode, 0)
        os.remove(start + ".bak")

        # What fix cannot do is an exit code: a link leading out, a folder without the file.
        outside = os.path.join(self.dir, "anderswo.ini")
        os.rename(start, outside)
        os.symlink(outside, start)
        refused = cdstart("fix", cd)
        self.assertEqual(refused.returncode, 1)
        self.assertIn("start.ini is a link to " + outside + ", outside the CD folder; left as it was",
                      refused.stderr.decode())
        os.remove(start)
        shutil.rmtree(os.path.join(cd, "Viewer"))
        nothing = cdstart("fix", cd)
        self.assertEqual(nothing.returncode, 1, "no INI file to fix")
        self.assertIn("no INI file of the menu on the CD (start.ini)", nothing.stderr.decode())

    def test_the_check_before_the_image_is_check_itself(self):
        """Warnings are shown, the title measured as check measures it, --strict refuses."""
        cd = self.new_cd()
        start = os.path.join(cd, "start.ini")
        with open(start, "rb") as f:
            text = f.read()
        title = "Die gro\xdfe Sammlung der Handb\xfccher und Programme zur Installation 2026"
        text = re.sub(rb"header=[^\r\n]*", ("header=" + title).encode("cp1252"), text, count=1)
        with open(start, "wb") as f:
            f.write(text.replace(b"\r\n", b"\n"))
        checked = cdstart("check", cd).stdout.decode()
        warnings = [line for line in checked.splitlines() if ": warning: " in line]
        self.assertTrue(any("LF line ends" in w for w in warnings), checked)
        self.assertTrue(any("is cut at the window's edge" in w for w in warnings), checked)
        result = self.run_iso(cd, "--out", self.iso, "--label", "SAMMLUNG")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        shown = result.stderr.decode().splitlines()
        # The CD's own warnings (of the autorun file it lacks) go: iso adds it.
        of_files = [w for w in warnings if not w.startswith("CD: ")]
        for warning in of_files:
            self.assertIn(warning, shown)
        self.assertIn(f"check: 0 errors, {len(of_files)} warnings", result.stdout.decode())
        os.remove(self.iso)
        strict = self.run_iso(cd, "--out", self.iso, "--strict")
        self.assert_refused(strict, r"the check found warnings \(--strict\); nothing was written")

    def test_the_label_as_joliet_holds_it(self):
        cd = self.new_cd()
        label = "Meine Pr\u00fcf-CD"
        result = self.run_iso(cd, "--out", self.iso, "--label", label)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(joliet_label(self.iso), label, "what Windows shows without label=")
        self.assertRegex(xorriso("-indev", self.iso, "-pvd_info"), r"Volume Id\s*:\s*MEINE_PRUEF_CD\n")
        blkid = subprocess.run(["blkid", "-p", "-o", "value", "-s", "LABEL", self.iso],
                               capture_output=True, timeout=60)
        self.assertEqual(blkid.stdout.decode().strip(), label, "what Linux shows")
        # The autorun.inf iso adds names the drive by the menu's title, as init's does.
        self.assertIn('on Windows "Meine Produkt-CD" (autorun.inf\'s label=), on Linux '
                      f'"{label}" (its Joliet name; ISO 9660: MEINE_PRUEF_CD)', result.stdout.decode())

    def test_force_says_what_windows_will_not_see(self):
        cd = self.new_cd()
        with open(os.path.join(cd, "a;b.txt"), "w") as f:
            f.write("x\n")
        result = self.run_iso(cd, "--out", self.iso, "--force")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("--force: a;b.txt is not in the image's Joliet tree", result.stderr.decode())
        self.assertIn("a_b.txt", joliet_names(self.iso))
        self.assertIn("a;b.txt", rock_ridge_names(self.iso))


class WindowsStartsTheLongNamedEntry(NewCd):
    """The image's Joliet tree as Windows reads it, mounted as the CD-ROM drive D: of a Wine
    prefix: an entry whose program lies 200 characters deep, under a name of 80, starts."""

    def test_the_entry_starts_from_drive_d(self):
        import wine_menu_test  # noqa: E402 (the recorder and the screen's colours)
        compiler = "i686-w64-mingw32-gcc"
        if not shutil.which(compiler) or harness.no_wine():
            self.skipTest("needs Wine and MinGW-w64 (scripts/setup installs them)")
        cd = self.new_cd()
        folders = ["Handbuch"] + [c * 30 for c in "abcd"] + ["Installation der Beispiel-Software"]
        # No blank in it: the menu takes what follows the first blank as parameters.
        name = "Installationsprogramm-f\u00fcr-die-Beispiel-Software-" + "x" * 30 + ".exe"
        os.makedirs(os.path.join(cd, *folders))
        shutil.copy(wine_menu_test.build_recorder(self.dir, compiler), os.path.join(cd, *folders, name))
        os.remove(os.path.join(self.dir, "recorder.c"))
        os.remove(os.path.join(self.dir, "recorder.exe"))
        ini = wine_menu_test.START_INI.replace("Pfad=Tools\nDatei=recorder.exe",
                                               "Pfad=" + "\\".join(folders) + "\nDatei=" + name, 1)
        with open(os.path.join(cd, "start.ini"), "wb") as f:
            f.write(ini.replace("\n", "\r\n").encode("cp1252"))
        self.assertGreater(len("\\".join(folders + [name])), 200)
        # The other entries name what this CD lacks: the check says so, --force writes.
        result = self.run_iso(cd, "--out", self.iso, "--force")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("read back: ", result.stdout.decode())
        joliet = os.path.join(self.dir, "joliet")
        subprocess.run(["osirrox", "-rockridge", "off", "-joliet", "on", "-indev", self.iso,
                        "-extract", "/", joliet], capture_output=True, timeout=120, check=True)
        self.assertTrue(os.path.isfile(os.path.join(joliet, *folders, name)), "the Joliet tree holds it")

        prefix = os.path.join(ROOT, "build", "wineprefix-e2e-joliet-win32")
        env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        x = harness.XServer()
        self.addCleanup(x.stop)
        tool = os.path.join(ROOT, "build", "win32", "bin", "cdstart.exe")
        subprocess.run([WINE_RUN, tool, "--help"], timeout=300, capture_output=True, check=False,
                       env=dict(x.env, CDSTART_WINEPREFIX=prefix))
        stop = ["wineserver", "-k"]
        subprocess.run(stop, env=env, check=False, timeout=60)
        self.addCleanup(subprocess.run, stop, env=env, check=False, timeout=60)
        link = os.path.join(prefix, "dosdevices", "d:")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(joliet, link)
        self.addCleanup(os.remove, link)
        subprocess.run(["wine", "reg", "add", r"HKLM\Software\Wine\Drives", "/v", "d:", "/d", "cdrom",
                        "/f"], env=env, capture_output=True, timeout=120, check=True)

        log = os.path.join(self.dir, "launches.log")
        prog = harness.Program(["wine", "D:\\start.exe"], x,
                               env=dict(env, CDSTART_RECORDER_LOG="Z:" + log.replace("/", "\\")))
        self.addCleanup(prog.stop)
        main = ((1024 - 584) // 2, (768 - 422) // 2)
        entry1 = (main[0] + 150, main[1] + 110)

        def raised():
            top = x.pixels(main[0] + 27, main[1] + 90, 10, 1)[0]
            bottom = x.pixels(main[0] + 27, main[1] + 134, 10, 1)[0]
            return all(p == wine_menu_test.HIGHLIGHT for p in top) and \
                all(p == wine_menu_test.SHADOW for p in bottom)

        x.move(*entry1)
        harness.wait_for(raised, timeout=60, what="entry 1's frame on the menu from D:")
        x.click(*entry1)
        def logged():
            if not os.path.exists(log):
                return None
            with open(log, encoding="cp1252") as f:
                return f.read()

        launched = harness.wait_for(logged, timeout=30, what="the long-named program to run")
        self.assertEqual(launched.splitlines(), ["D:\\" + "\\".join(folders) + "|eins|zwei drei"])


if __name__ == "__main__":
    unittest.main()

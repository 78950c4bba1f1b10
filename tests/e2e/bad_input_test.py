"""Bad input, end to end: the real `start` on CDs with broken pictures, huge, binary or missing
configuration files, folders where files belong, overlong and non-ASCII values, and targets
whose names are full of quotes, blanks and semicolons. Each gives the behaviour the menu has
for it (a message box where the user must know, the rest of the menu working) and never a
crash, a hang or a shell: launches are seen through recorder programs, which log their
arguments exactly as they received them.
"""

import os
import random
import struct
import subprocess
import tempfile
import unittest
import zlib

import harness
from recorder_cd import RecorderCd, raised, raw_pixels

# Count "3": entry k's zone spans rows 91 + 45 (k - 1) to 134 + 45 (k - 1), its frame is
# 45 high from row 90 + 45 (k - 1).
ENTRY_X = 150
MAIN_CLOSE = ((540, 292), (502, 284, 80, 20))
VIEWER_ENTRY = ((100, 292), (26, 286, 245, 18))
LICENCE = (350, 392)
SUB_CLOSE = ((480, 312), (448, 302, 75, 20))
# A JPEG's header may claim up to 65500 x 65500 pixels; decoding 60000 x 60000 would need
# 10 GB. The menu refuses such a picture before it takes the memory.
PEAK_MEMORY_LIMIT_KB = 512 * 1024
# However large the start-up file, the menu keeps of it only what it asks for: a few kilobytes.
# The bound leaves room for what the allocator and a sanitizer build keep around.
PEAK_OVER_SMALL_FILE_KB = 16 * 1024


def entry(k):
    return (ENTRY_X, 112 + 45 * (k - 1)), (26, 90 + 45 * (k - 1), 245, 45)


def sub_entry(k):
    return (200, 116 + 32 * (k - 1)), (151, 100 + 32 * (k - 1), 225, 32)


def start_ini(back="zempa", entries=(), viewer=False, header="Test"):
    """A start-up file with count "3"; entries are (Name, Pfad, Datei) triples as bytes or text."""
    text = f"[BACK]\nback={back}\n[HEADER]\nheader={header}\n[BUTTONS]\nAnzahl=3\n"
    if viewer:
        text += "[VIEWER]\nViewer=on\n"
    data = text.replace("\n", "\r\n").encode("cp1252")
    for k, (name, pfad, datei) in enumerate(entries, 1):
        data += section(k, Name=name, Pfad=pfad, Datei=datei)
    return data


def section(k, **keys):
    data = f"[BUTTON{k}]\r\n".encode()
    for key, value in keys.items():
        value = value if isinstance(value, bytes) else value.encode("cp1252")
        data += key.encode() + b"=" + value + b"\r\n"
    return data


def png_1x1():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b""))


def with_size(jpeg, width, height):
    """The JPEG with its frame header (SOF0) claiming another size."""
    at = jpeg.index(b"\xff\xc0")
    return jpeg[:at + 5] + struct.pack(">HH", height, width) + jpeg[at + 9:]


def scrambled(jpeg, seed):
    """The JPEG with its headers intact and its compressed data replaced by noise."""
    start = jpeg.index(b"\xff\xda")
    length = struct.unpack(">H", jpeg[start + 2:start + 4])[0]
    body = start + 2 + length
    noise = bytes(random.Random(seed).randrange(256) for _ in range(len(jpeg) - body - 2))
    return jpeg[:body] + noise.replace(b"\xff", b"\xfe") + b"\xff\xd9"


def utf8_bytes(text):
    """A text as a launch log shows its UTF-8 bytes (one Latin-1 character per byte)."""
    return text.encode("utf-8").decode("latin-1")


class BadInputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer()
        cls.addClassCleanup(cls.x.stop)
        cls.tmp = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.tmp.cleanup)
        card = os.path.join(cls.tmp.name, "card.jpg")
        subprocess.run([harness.tool("makejpeg"), card, "64", "48"], check=True)
        with open(card, "rb") as f:
            cls.jpeg = f.read()

    # --- helpers ---------------------------------------------------------------------------
    def new_cd(self):
        cd = RecorderCd()
        self.addCleanup(cd.remove)
        return cd

    def start(self, cd, *args):
        prog = cd.start(self.x, *args)
        self.addCleanup(prog.stop)
        return prog

    def main_window(self, prog):
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == 584, what="the main window's size")
        return win

    def dismiss_box(self, prog, known=()):
        """Waits for a message box (a window of the program besides the known ones), presses
        Enter on it and waits until it has gone."""
        # Not the main window (584 x 422); a box's width alone may be 584, as it follows its
        # text, which names the CD's temporary folder.
        box = harness.wait_for(lambda: [w for w in self.x.windows(pid=prog.pid) if w not in known
                                        and harness.Window(self.x, w).geometry()[2:] != (584, 422)],
                               what="a message box")[0]
        self.x.key("Return")
        harness.wait_for(lambda: box not in self.x.windows(pid=prog.pid), what="the box to close")

    def hover(self, win, point, frame):
        self.x.move(*win.to_screen(*point))
        harness.wait_for(lambda: raised(self.x, win, frame), what=f"the frame at {frame[:2]} to rise")

    def click(self, win, point, frame):
        self.hover(win, point, frame)
        self.x.click()

    def launch(self, cd, win, point, frame, count_before):
        """Clicks a zone and returns the one launch it gives."""
        self.click(win, point, frame)
        launches = harness.wait_for(lambda: len(cd.launches()) > count_before and cd.launches(), 15,
                                    "the recorder to run")
        self.assertEqual(len(launches), count_before + 1, "one launch per click")
        return launches[-1]

    def close(self, prog, win):
        """The close zone ends the menu with exit code 0, and nothing else was left open."""
        self.hover(win, *MAIN_CLOSE)
        self.assertEqual(self.x.windows(pid=prog.pid), [win.id], "no box or window left open")
        self.x.click()
        self.assertEqual(prog.wait_exit(timeout=30), 0, prog.stderr())

    def peak_memory_kb(self, prog):
        with open(f"/proc/{prog.pid}/status") as f:
            return int(next(line for line in f if line.startswith("VmHWM:")).split()[1])

    # --- pictures ---------------------------------------------------------------------------
    def test_a_custom_picture_that_cannot_be_loaded_gives_the_loaders_message(self):
        cases = {
            "missing": None,
            "zero bytes": b"",
            "truncated": self.jpeg[:len(self.jpeg) // 2],
            "corrupt data": scrambled(self.jpeg, 1),
            "no JPEG at all": b"\xff\xd8" + bytes(random.Random(2).randrange(256) for _ in range(4000)),
            "a PNG named .jpg": png_1x1(),
            "60000 x 60000 pixels": with_size(self.jpeg, 60000, 60000),
            "a folder": "folder",
        }
        for name, content in cases.items():
            with self.subTest(name):
                cd = self.new_cd()
                cd.write("start.ini", start_ini(back="custom", entries=[("Eins", "Tools", "recorder")]))
                cd.recorder("Tools/recorder")
                if content == "folder":
                    os.makedirs(cd.path("xtra.jpg"))
                elif content is not None:
                    cd.write("xtra.jpg", content)
                prog = self.start(cd)
                # The box comes while the main window is made, before it is shown.
                self.dismiss_box(prog)
                win = self.main_window(prog)
                self.assertLess(self.peak_memory_kb(prog), PEAK_MEMORY_LIMIT_KB)
                # Composition stopped at the picture, so the frames keep their design places,
                # but the entry still works: tracking and dispatch read the settings.
                design_frame = (26, 90, 245, 30)
                self.assertEqual(self.launch(cd, win, (ENTRY_X, 100), design_frame, 0),
                                 [cd.path("Tools/recorder")])
                self.close(prog, win)

    def test_a_good_custom_picture_shows_for_contrast(self):
        cd = self.new_cd()
        cd.write("start.ini", start_ini(back="custom"))
        cd.write("xtra.jpg", self.jpeg)
        prog = self.start(cd)
        win = self.main_window(prog)
        # The test card's red quarter (220, 30, 30) at the window's top left corner.
        red = lambda: (lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80)(raw_pixels(self.x, win, 5, 5, 1, 1))
        harness.wait_for(red, what="the custom picture")
        self.close(prog, win)

    # --- the start-up file ------------------------------------------------------------------
    def test_a_start_up_file_of_100_mb_is_read_to_its_end(self):
        cd = self.new_cd()
        cd.recorder("Tools/recorder")
        filler = b"; " + b"x" * 96 + b"\r\n"
        with open(cd.path("start.ini"), "wb") as f:
            f.write(start_ini())
            f.write(b"[FILLER]\r\n")
            for _ in range(1024):
                f.write(filler * 1024)
            f.write(section(1, Name="Am Ende", Pfad="Tools", Datei="recorder ende"))
        self.assertGreaterEqual(os.path.getsize(cd.path("start.ini")), 100 * 1024 * 1024)
        prog = self.start(cd)
        win = self.main_window(prog)
        self.assertEqual(self.launch(cd, win, *entry(1), 0), [cd.path("Tools/recorder"), "ende"])
        self.close(prog, win)

    def test_memory_stays_bounded_by_what_the_menu_asks_for(self):
        """100 MB of section headers, and a file of the system's that reads as gigabytes: the
        menu needs no more memory for them than for a small file, and neither does the
        author's tool reading the same file."""
        small = self.new_cd()
        small.write("start.ini", start_ini())
        prog = self.start(small)
        self.main_window(prog)
        baseline = self.peak_memory_kb(prog)
        self.close(prog, self.main_window(prog))

        headers = self.new_cd()
        headers.recorder("Tools/recorder")
        with open(headers.path("start.ini"), "wb") as f:
            f.write(start_ini())
            for _ in range(1024):
                f.write(b"\n[" * (50 * 1024))
            f.write(b"\n" + section(3, Name="Am Ende", Pfad="Tools", Datei="recorder ende"))
        self.assertGreaterEqual(os.path.getsize(headers.path("start.ini")), 100 * 1024 * 1024)
        pagemap = self.new_cd()
        os.symlink("/proc/self/pagemap", pagemap.path("start.ini"))
        for cd in (headers, pagemap):
            with self.subTest(cd.path("start.ini")):
                prog = self.start(cd)
                win = self.main_window(prog)
                self.assertLess(self.peak_memory_kb(prog), baseline + PEAK_OVER_SMALL_FILE_KB)
                if cd is headers:
                    self.assertEqual(self.launch(cd, win, *entry(3), 0), [cd.path("Tools/recorder"), "ende"])
                self.close(prog, win)

        small_peak, _ = self.tool_peak_kb("settings", small.path("start.ini"))
        peak, out = self.tool_peak_kb("settings", headers.path("start.ini"))
        self.assertLess(peak, small_peak + PEAK_OVER_SMALL_FILE_KB)
        self.assertIn(b"ButtON3/Name=Am Ende\n", out)

        # check reads the same file, and an autorun.inf as large, in as little: the file is
        # laid out as the menu reads it, never held whole.
        small_peak, _ = self.tool_peak_kb("check", small.root, codes=(0, 1))
        os.link(headers.path("start.ini"), headers.path("autorun.inf"))
        peak, out = self.tool_peak_kb("check", headers.root, codes=(0, 1))
        self.assertLess(peak, small_peak + PEAK_OVER_SMALL_FILE_KB)
        self.assertIn(b"main window, entry 3 \"Am Ende\"", out)
        self.assertIn(b"more sections and keys from here are not checked one by one", out)

    def tool_peak_kb(self, *args, codes=(0,)):
        """Runs `cdstart` with `args`; returns its peak memory and its output."""
        with tempfile.TemporaryFile() as out:
            tool = subprocess.Popen([harness.tool("cdstart"), *args], stdout=out,
                                    stderr=subprocess.STDOUT)
            ended = lambda: (lambda r: r if r[0] else None)(os.wait4(tool.pid, os.WNOHANG))
            _, status, usage = harness.wait_for(ended, 120, f"cdstart {args[0]} to end")
            tool.returncode = os.waitstatus_to_exitcode(status)
            out.seek(0)
            output = out.read()
        self.assertIn(tool.returncode, codes, output)
        return usage.ru_maxrss, output

    def test_a_binary_start_up_file_gives_what_its_lines_say(self):
        cd = self.new_cd()
        cd.recorder("Tools/recorder")
        noise = bytes(random.Random(3).randrange(256) for _ in range(256 * 1024))
        cd.write("start.ini", noise + b"\r\n" + start_ini(entries=[("Eins", "Tools", "recorder bin\xe4r")]))
        prog = self.start(cd)
        win = self.main_window(prog)
        self.assertEqual(self.launch(cd, win, *entry(1), 0), [cd.path("Tools/recorder"), utf8_bytes("bin\xe4r")])
        self.close(prog, win)

    def test_a_folder_named_like_the_start_up_file_counts_as_missing(self):
        cd = self.new_cd()
        os.makedirs(cd.path("start.ini"))
        prog = self.start(cd)
        self.dismiss_box(prog)  # "ACHTUNG - ini-Datei nicht gefunden!", before the menu
        win = self.main_window(prog)
        self.close(prog, win)

    # --- the sub-menu file and the licence --------------------------------------------------
    def test_a_sub_menu_file_that_cannot_be_read(self):
        cases = ["a folder"]
        if os.geteuid() != 0:  # root reads a file whatever its mode says
            cases.append("unreadable")
        for case in cases:
            with self.subTest(case):
                cd = self.new_cd()
                cd.write("start.ini", start_ini(viewer=True))
                if case == "a folder":
                    os.makedirs(cd.path("Viewer/viewer.ini"))
                else:
                    os.chmod(cd.write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n"), 0)
                prog = self.start(cd)
                win = self.main_window(prog)
                self.click(win, *VIEWER_ENTRY)
                if case == "a folder":
                    # Neither "Viewer" nor "Zusatzsoftware" holds a viewer.ini: the message.
                    self.dismiss_box(prog, [win.id])
                else:
                    # The file is there, so the sub-menu opens, and reads as a file without keys.
                    sub = self.x.window("^ViewerForm$")
                    self.click(sub, *SUB_CLOSE)
                    harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
                self.close(prog, win)

    def test_a_folder_named_like_the_licence_hides_the_link(self):
        def link_drawn(cd, press):
            prog = self.start(cd)
            win = self.main_window(prog)
            self.hover(win, *entry(1))  # the window has been painted
            # The link is gray text; the ZEMPA picture is white behind it.
            label = raw_pixels(self.x, win, 305, 385, 95, 14)
            drawn = any(label[i] == label[i + 1] == label[i + 2] < 200 for i in range(0, len(label), 3))
            if press:
                # Pressed once a tick has seen the pointer there (entry 1's frame has dropped).
                self.x.move(*win.to_screen(*LICENCE))
                harness.wait_for(lambda: not raised(self.x, win, entry(1)[1]), what="a tick")
                self.x.click()
            self.close(prog, win)
            return drawn

        with_file = self.new_cd()
        with_file.write("start.ini", start_ini())
        with_file.write("lizenz/lizenz.txt", b"Lizenz")
        self.assertTrue(link_drawn(with_file, press=False), "the gray link shows when the file is there")

        with_folder = self.new_cd()
        with_folder.write("start.ini", start_ini())
        os.makedirs(with_folder.path("lizenz/lizenz.txt"))
        self.assertFalse(link_drawn(with_folder, press=True), "a folder is no file: the link is hidden")
        self.assertEqual(with_folder.launches(), [], "and its zone is not tracked")

    # --- the display ----------------------------------------------------------------------------
    def test_losing_the_display_with_a_message_box_open_ends_the_menu_at_once(self):
        cd = self.new_cd()
        cd.write("start.ini", start_ini(entries=[("Eins", "Tools", "fehlt")]))
        prog = self.start(cd)
        win = self.main_window(prog)
        self.click(win, *entry(1))
        box = harness.wait_for(lambda: [w for w in self.x.windows(pid=prog.pid) if w != win.id],
                               what="the message box")[0]
        # The server drops the menu's connection, as it does when the session ends.
        self.x.output(["xdotool", "windowkill", str(box)])
        self.assertEqual(prog.wait_exit(), 1, prog.stderr())
        err = prog.stderr()
        self.assertRegex(err, r"(?m)^lost the connection to the display :\d+\n\Z", "one clear line, nothing after")
        self.assertNotIn("Sanitizer", err)
        self.assertEqual(cd.launches(), [])

    # --- values -----------------------------------------------------------------------------
    def test_values_of_3000_bytes_and_of_bytes_0x80_to_0xff(self):
        high = bytes(range(0x80, 0x100))
        cd = self.new_cd()
        cd.recorder("Tools/recorder")
        long_datei = b"recorder " + b"a" * 2991
        cd.write("start.ini", start_ini(header="H" * 3000) +
                 section(1, Name="N" * 3000, Pfad="Tools", Datei=long_datei, Hilfstext="h" * 3000) +
                 section(2, Name=high, Pfad="Tools", Datei=b"recorder " + high, Hilfstext=high) +
                 section(3, Name="Lang", Pfad="P" * 3000, Datei="recorder"))
        prog = self.start(cd)
        win = self.main_window(prog)
        # A value is cut to 2047 bytes: "recorder " and 2038 of the parameter's bytes.
        self.assertEqual(self.launch(cd, win, *entry(1), 0), [cd.path("Tools/recorder"), "a" * 2038])
        # Windows-1252 characters reach the program in UTF-8, this system's character set; the
        # five bytes Windows-1252 leaves unassigned as the control characters of their numbers.
        characters = "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252")
                             for b in high)
        self.assertEqual(self.launch(cd, win, *entry(2), 1), [cd.path("Tools/recorder"), utf8_bytes(characters)])
        # A folder name longer than any the system allows names no file.
        self.click(win, *entry(3))
        self.dismiss_box(prog, [win.id])
        self.close(prog, win)

    def test_quotes_blanks_and_semicolons_never_reach_a_shell(self):
        cd = self.new_cd()
        odd = "re;c\"o'r$(touch${IFS}pwned)`x`&|>y"  # a program whose name is all shell syntax
        sub_name = "Mein \"Setup\"; rm -rf 'x' && $(touch pwned)"
        document = "Hand;buch \"1\" 'x' $(touch pwned).txt"
        for name in ("Tools/recorder", "Tools/" + odd, "Viewer/Tool/" + sub_name):
            cd.recorder(name)
        cd.write("Viewer/Tool/" + document, b"Text")
        parameters = "\"a b\" c;d 'e f' $(touch${IFS}pwned) x>y |z & w \"q\\\"uote\""
        url = "http://cd.invalid/a;b\"c'd$(touch${IFS}pwned)&e=|f"
        cd.write("start.ini", start_ini(viewer=True, entries=[
            ("Parameter", "Tools", "recorder " + parameters),
            ("Name", "Tools", odd),
            ("Adresse", "", url)]))
        cd.write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=2\n[BUTTON1]\nName=Setup\nPfad=Tool\n"
                 f"Datei={sub_name}\n[ButtON2]\nName=Dokument\nPfad=Tool\nDatei={document}\n")
        prog = self.start(cd)
        win = self.main_window(prog)

        # The parameter text is split by the rules of a Windows command line, nothing more.
        self.assertEqual(self.launch(cd, win, *entry(1), 0),
                         [cd.path("Tools/recorder"), "a b", "c;d", "'e", "f'", "$(touch${IFS}pwned)",
                          "x>y", "|z", "&", "w", "q\"uote"])
        self.assertEqual(self.launch(cd, win, *entry(2), 1), [cd.path("Tools/" + odd)])
        # A web address goes to the desktop's browser, whole.
        self.assertEqual(self.launch(cd, win, *entry(3), 2), [cd.path(".desktop/browser"), url])

        self.click(win, *VIEWER_ENTRY)
        sub = self.x.window("^ViewerForm$")
        self.assertEqual(self.launch(cd, sub, *sub_entry(1), 3), [cd.path("Viewer/Tool/" + sub_name)])
        # A document goes to the desktop's application for its type, as one argument.
        self.assertEqual(self.launch(cd, sub, *sub_entry(2), 4),
                         [cd.path(".desktop/viewer"), cd.path("Viewer/Tool/" + document)])
        self.click(sub, *SUB_CLOSE)
        harness.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
        self.close(prog, win)
        made = [n for _, _, names in os.walk(cd.root) for n in names if n in ("pwned", "y", "z")]
        self.assertEqual(made, [], "no shell ran: nothing was created or redirected to")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The release programs of the builds (build/<target>/release), as they go on a disc: stripped,
their debug information in the file their debug link names (with its checksum), and the Linux
program asking the system only for the X client libraries and glibc, no newer a glibc than the
README names. The Windows builds' programs are checked where they have been built."""

import os
import re
import subprocess
import shutil
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# What the Linux menu may ask of the system: the X client libraries and glibc's own.
LINUX_LIBRARIES = {"libX11.so.6", "libXft.so.2", "libXi.so.6", "libfontconfig.so.1",
                   "libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0",
                   "ld-linux-x86-64.so.2"}
BUDGET_EXE_BYTES = 1024 * 1024


def release_dir():
    return os.path.join(os.path.dirname(os.path.dirname(harness.tool("start"))), "release")


def sections(objdump, path):
    out = subprocess.run([objdump, "-h", path], capture_output=True, text=True, check=True).stdout
    return {line.split()[1] for line in out.splitlines() if re.match(r"\s+\d+ ", line)}


def debug_link(objcopy, path, work):
    """(file name, CRC) of the program's .gnu_debuglink section."""
    out = os.path.join(work, os.path.basename(path) + ".link")
    subprocess.run([objcopy, f"--dump-section=.gnu_debuglink={out}", path, out + ".copy"],
                   check=True)
    with open(out, "rb") as f:
        data = f.read()
    name = data[:data.index(b"\0")].decode()
    return name, int.from_bytes(data[-4:], "little")


class ReleaseTest(unittest.TestCase):
    def check_stripped_with_link(self, program, objdump, objcopy):
        self.assertTrue(os.path.isfile(program), f"{program} is built by scripts/build")
        have = sections(objdump, program)
        self.assertFalse({s for s in have if s.startswith(".debug") or s == ".symtab"},
                         f"{program} is stripped")
        work = tempfile.mkdtemp(prefix="cdstart-release-")
        self.addCleanup(shutil.rmtree, work, True)
        name, crc = debug_link(objcopy, program, work)
        debug = os.path.join(os.path.dirname(program), name)
        self.assertEqual(name, os.path.basename(program) + ".debug")
        with open(debug, "rb") as f:
            self.assertEqual(zlib.crc32(f.read()), crc, "the link's checksum is the debug file's")
        self.assertIn(".debug_info", sections(objdump, debug))

    def test_linux_program(self):
        start = os.path.join(release_dir(), "start")
        self.check_stripped_with_link(start, "objdump", "objcopy")
        dump = subprocess.run(["objdump", "-p", start], capture_output=True, text=True,
                              check=True).stdout
        needed = {line.split()[1] for line in dump.splitlines() if line.strip().startswith("NEEDED")}
        self.assertTrue(needed <= LINUX_LIBRARIES, f"needs also {sorted(needed - LINUX_LIBRARIES)}")
        self.assertIn("libX11.so.6", needed)

        symbols = subprocess.run(["objdump", "-T", start], capture_output=True, text=True,
                                 check=True).stdout
        self.assertNotRegex(symbols, r"GLIBCXX_|CXXABI_|GCC_\d", "the C++ runtime is linked in")

    def test_linux_glibc_symbols(self):
        """Every versioned symbol the release program asks of glibc is in the committed list,
        and none is newer than the oldest glibc the README names."""
        start = os.path.join(release_dir(), "start")
        dump = subprocess.run(["objdump", "-T", start], capture_output=True, text=True, check=True).stdout
        asked = set()
        for line in dump.splitlines():
            m = re.search(r"\(?(GLIBC_[0-9.]+)\)?\s+(\S+)$", line)
            if m:
                asked.add((m.group(2), m.group(1)))
        self.assertIn(("__libc_start_main", "GLIBC_2.2.5"), asked, "the symbols are read")
        with open(os.path.join(HERE, "glibc_symbols.txt"), encoding="utf-8") as f:
            listed = {tuple(line.split()) for line in f if line.strip() and not line.startswith("#")}
        self.assertEqual(sorted(asked - listed), [], "asked of glibc and not in glibc_symbols.txt")
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            named = re.search(r"glibc (\d+)\.(\d+) or newer", f.read())
        self.assertIsNotNone(named, "the README names the oldest glibc the menu runs on")
        oldest = (int(named.group(1)), int(named.group(2)))
        version = lambda v: tuple(int(n) for n in v[len("GLIBC_"):].split("."))
        self.assertEqual([entry for entry in sorted(listed) if version(entry[1]) > oldest], [],
                         "listed, and newer than the README's glibc")

    def test_windows_programs(self):
        for target, tool in (("win32", "i686-w64-mingw32"), ("win64", "x86_64-w64-mingw32")):
            with self.subTest(target):
                exe = os.path.join(ROOT, "build", target, "release", "start.exe")
                if not os.path.isfile(os.path.join(ROOT, "build", target, "bin", "start.exe")):
                    self.skipTest(f"{target} is not built (scripts/build {target})")
                self.check_stripped_with_link(exe, f"{tool}-objdump", f"{tool}-objcopy")
                if target == "win32":
                    self.assertLessEqual(os.path.getsize(exe), BUDGET_EXE_BYTES)


if __name__ == "__main__":
    unittest.main()

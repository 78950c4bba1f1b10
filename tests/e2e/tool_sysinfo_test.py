"""`cdstart sysinfo`: the fifteen rows of the information dialog, for a support hotline."""

import os
import subprocess
import unittest

import harness

CAPTIONS = ["phys. Speicher", "phys. Speicher frei", "Windowsverzeichnis", "Systemverzeichnis",
            "Prozessor(en)", "Prozessor", "Zeit", "Zeit seit Systemstart", "Datum",
            "Grafikaufl\xf6sung", "Farben", "Username", "Computername", "Betriebssystem",
            "Administrator"]


def raw_rows(env):
    return subprocess.run([harness.tool("cdstart"), "sysinfo"], env=env, capture_output=True,
                          check=True, timeout=30).stdout


def rows(env, encoding="utf-8"):
    return [line.split(": ", 1) for line in raw_rows(env).decode(encoding).splitlines()]


def meminfo_bytes(key):
    with open("/proc/meminfo") as f:
        for line in f:
            name, value = line.split(":", 1)
            if name == key:
                return int(value.split()[0]) * 1024
    raise KeyError(key)


class SysinfoTest(unittest.TestCase):
    def test_fifteen_rows_with_and_without_a_display(self):
        x = harness.XServer(width=800, height=600)
        self.addCleanup(x.stop)
        shown = rows(x.env)
        self.assertEqual([r[0] for r in shown], CAPTIONS)
        values = dict(shown)
        self.assertEqual(values["Grafikaufl\xf6sung"], "800x600")
        self.assertEqual(values["Farben"], "16777216")
        self.assertRegex(values["phys. Speicher"], r"^\d+ MBytes$")
        self.assertRegex(values["Zeit seit Systemstart"], r"^\d\d:\d\d:\d\d")
        self.assertIn(values["Administrator"], ("Ja", "Nein"))

        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        remote = dict(rows(env))
        self.assertEqual(len(remote), 15)
        self.assertEqual(remote["Grafikaufl\xf6sung"], "")

    def test_memory_rows_are_the_kernels_figures_in_whole_megabytes(self):
        values = dict(rows({k: v for k, v in os.environ.items() if k != "DISPLAY"}))
        total = meminfo_bytes("MemTotal")
        # Total: kilobytes rounded, then megabytes rounded; Python's round() also halves to even.
        self.assertEqual(values["phys. Speicher"], f"{round(round(total / 1024) / 1024)} MBytes")
        free = int(values["phys. Speicher frei"].split()[0])
        available = meminfo_bytes("MemAvailable") / 1024 / 1024
        self.assertLess(abs(free - available), 256, "what is free moves, but not by much")
        self.assertLessEqual(free, int(values["phys. Speicher"].split()[0]))

    def test_texts_come_in_the_terminals_character_set(self):
        base = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        cases = [({"LC_ALL": "C.UTF-8"}, "utf-8"),
                 ({"LC_ALL": "C"}, "utf-8"),  # no character set named: UTF-8, as on the desktop
                 ({"LANG": "de_DE.UTF-8"}, "utf-8"),
                 ({"LANG": "de_DE.ISO-8859-1"}, "latin-1")]
        for extra, encoding in cases:
            with self.subTest(**extra):
                out = raw_rows(harness.locale_env(base, **extra))
                line = next(l for l in out.splitlines() if l.startswith(b"Grafikaufl"))
                self.assertEqual(line, ("Grafikaufl\xf6sung: ").encode(encoding))


if __name__ == "__main__":
    unittest.main()

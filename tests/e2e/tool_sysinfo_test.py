"""`cdstart sysinfo`: the fifteen rows of the information dialog, for a support hotline."""

import os
import subprocess
import unittest

import harness

CAPTIONS = ["phys. Speicher", "phys. Speicher frei", "Windowsverzeichnis", "Systemverzeichnis",
            "Prozessor(en)", "Prozessor", "Zeit", "Zeit seit Systemstart", "Datum",
            "Grafikaufl\xf6sung", "Farben", "Username", "Computername", "Betriebssystem",
            "Administrator"]


def rows(env):
    out = subprocess.run([harness.tool("cdstart"), "sysinfo"], env=env, capture_output=True,
                         check=True, timeout=30).stdout.decode("cp1252")
    return [line.split(": ", 1) for line in out.splitlines()]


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


if __name__ == "__main__":
    unittest.main()

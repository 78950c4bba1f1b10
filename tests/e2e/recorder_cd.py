"""A temporary CD for the robustness tests: the real `start` at its root, configuration files
written as bytes (Windows-1252, CR LF), and recorder programs in place of every launch target.

A recorder is an executable script; the Linux shell layer starts a file that begins with "#!"
directly, whatever its name, so a recorder can stand for "setup.exe", "lizenz.txt" or a
program without extension. Each run appends one line to the CD's launch log: the recorder's
own path and its arguments, each after a unit separator (byte 0x1F, which no test's argument
holds), so the log shows every argument exactly as the program received it.

The menu runs with a desktop of its own (XDG_DATA_HOME, XDG_CONFIG_HOME below the CD's
folder) in which plain text and web addresses have default applications, so that the target
check finds the association for ".txt" and a web address opens on any machine. Those
applications are recorders too (".desktop/viewer", ".desktop/browser"): should the shell layer
ever open a recorder as a document instead of running it, the log shows it.
"""

import os
import shutil
import stat
import subprocess
import tempfile

import harness

RECORDER = b"""#!/bin/sh
{ printf '%s' "$0"; for a in "$@"; do printf '\\037%s' "$a"; done; printf '\\n'; } >> "$CDSTART_RECORDER_LOG"
"""


# A raised hover frame: its top edge in the button-highlight colour and its bottom edge in the
# button-shadow colour, read along ten pixels of each.
HIGHLIGHT_RUN = b"\xff\xff\xff" * 10
SHADOW_RUN = b"\x80\x80\x80" * 10


def raw_pixels(x, win, left, top, width, height):
    """A rectangle of a window's client area as it shows on the screen: packed RGB bytes,
    row by row (a faster read than harness.XServer.pixels for the many reads of a soak)."""
    sx, sy = win.to_screen(left, top)
    data = subprocess.run([harness.tool("xprobe"), "pixels", str(sx), str(sy), str(width), str(height)],
                          env=x.env, capture_output=True, check=True, timeout=harness.DEFAULT_TIMEOUT).stdout
    return data[data.index(b"255\n") + 4:]


def raised(x, win, frame):
    """Whether the hover frame (left, top, width, height) shows raised."""
    left, top, width, height = frame
    rows = raw_pixels(x, win, left + 1, top, 10, height)
    return rows[:30] == HIGHLIGHT_RUN and rows[-30:] == SHADOW_RUN


def ini(text):
    """INI text as the CD's files hold it: Windows-1252 with CR LF line ends."""
    return text.replace("\n", "\r\n").encode("cp1252")


class RecorderCd:
    def __init__(self, prefix="cdstart-robust-"):
        self.root = tempfile.mkdtemp(prefix=prefix)
        shutil.copy(harness.tool("start"), self.path("start"))
        self.log = self.path("launches.log")
        self.desktop = os.path.join(self.root, ".desktop")
        viewer = self.recorder(".desktop/viewer")
        self.write(".desktop/data/applications/cdstart-viewer.desktop",
                   f"[Desktop Entry]\nType=Application\nName=Betrachter\nExec={viewer} %f\n"
                   "MimeType=text/plain;\n".encode())
        browser = self.recorder(".desktop/browser")
        self.write(".desktop/data/applications/cdstart-browser.desktop",
                   f"[Desktop Entry]\nType=Application\nName=Browser\nExec={browser} %u\n"
                   "MimeType=x-scheme-handler/http;\n".encode())
        self.write(".desktop/config/mimeapps.list",
                   b"[Default Applications]\ntext/plain=cdstart-viewer.desktop\n"
                   b"x-scheme-handler/http=cdstart-browser.desktop\n")

    def path(self, relative):
        return os.path.join(self.root, *relative.replace("\\", "/").split("/"))

    def write(self, relative, data):
        """Writes bytes (or cp1252 INI text) to a file below the CD's root."""
        path = self.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(ini(data) if isinstance(data, str) else data)
        return path

    def recorder(self, relative):
        """Puts a recorder at the path; returns the path its log lines begin with."""
        path = self.write(relative, RECORDER)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        return path

    def launches(self):
        """The launch log's lines, each split into the program and its arguments, as
        Latin-1 text: one character per byte, so that every byte shows as it arrived."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, "rb") as f:
            return [line.rstrip(b"\n").decode("latin-1").split("\x1f")
                    for line in f]

    def start(self, x, *args):
        """Starts the menu in the CD's root folder with the launch log set up."""
        return harness.Program([self.path("start"), *args], x, cwd=self.root,
                               env={"CDSTART_RECORDER_LOG": self.log,
                                    "XDG_DATA_HOME": os.path.join(self.desktop, "data"),
                                    "XDG_CONFIG_HOME": os.path.join(self.desktop, "config")})

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)

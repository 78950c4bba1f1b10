"""Shared helpers for the end-to-end tests: the real programs under a private X server.

Every wait is bounded: `wait_for` polls a condition until it holds or a timeout passes and then
fails the test with a description of what it waited for. Nothing here sleeps for a fixed time.

    import harness

    class MyTest(unittest.TestCase):
        @classmethod
        def setUpClass(cls):
            cls.x = harness.XServer()          # Xvfb on a free display, 1024 x 768 x 24
            cls.addClassCleanup(cls.x.stop)

        def test_something(self):
            prog = harness.Program([harness.tool("layer_demo")], self.x)
            self.addCleanup(prog.stop)
            win = prog.window()                # its first mapped top-level window
            win.click(50, 272)                 # client coordinates
            prog.wait_line("click")            # a regular expression for a whole line
            harness.wait_for(lambda: self.x.pixel(*win.to_screen(300, 200)) == (212, 208, 200),
                             what="the form's colour")
            self.x.screenshot("/tmp/shot.png")  # the whole screen, for a person to look at

Programs built by CMake are found through environment variables that ctest sets
(tests/e2e/CMakeLists.txt): `tool("xprobe")` reads CDSTART_XPROBE, and so on.

Texts that the programs print are Windows-1252 bytes; `Program.output()` gives them decoded.
X clients (xprop, xwininfo) run in a UTF-8 locale, so their texts arrive as Unicode.
"""

import os
import re
import select
import shutil
import subprocess
import tempfile
import threading
import time

DEFAULT_TIMEOUT = 10.0
ENCODING = "cp1252"


class WaitTimeout(AssertionError):
    """A condition did not come true in time; an AssertionError, so the test fails."""


def wait_for(condition, timeout=DEFAULT_TIMEOUT, what="condition", interval=0.02):
    """Calls condition() until it returns a true value, and returns that value.

    Fails with WaitTimeout naming `what` when `timeout` seconds pass first. Exceptions raised
    by condition() count as "not yet" (a window may vanish between two queries).
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except (subprocess.CalledProcessError, OSError, ValueError) as e:
            last_error = e
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise WaitTimeout(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(interval)


def wait_for_no_process(fragment, timeout=DEFAULT_TIMEOUT):
    """Waits until no process's command line holds the bytes `fragment` (a program started
    detached, which no one waits for otherwise)."""
    def running():
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if fragment in f.read():
                        return True
            except OSError:
                pass
        return False

    wait_for(lambda: not running(), timeout, f"every process of {fragment!r} to end")


def no_wine():
    """Why this build's tests run no Windows program (the sanitizer build: those programs are
    the plain build's and are tested with it), or None."""
    return os.environ.get("CDSTART_NO_WINE") or None


def tool(name):
    """Path of a program built by CMake, from the CDSTART_<NAME> environment variable."""
    var = "CDSTART_" + name.upper()
    path = os.environ.get(var)
    if not path:
        raise RuntimeError(f"{var} is not set; run the end-to-end tests through ctest")
    return path


_locales = None


def german_locales():
    """A folder of German locales (de_DE.UTF-8 and de_DE.ISO-8859-1), made once per test program
    with localedef, for programs run with LOCPATH set to it."""
    global _locales
    if _locales is None:
        folder = tempfile.mkdtemp(prefix="cdstart-locales-")
        for charset in ("UTF-8", "ISO-8859-1"):
            subprocess.run(["localedef", "-i", "de_DE", "-f", charset,
                            os.path.join(folder, "de_DE." + charset)], check=True, timeout=60,
                           capture_output=True)
        _locales = folder
    return _locales


def locale_env(base, **settings):
    """The environment `base` with its locale settings replaced by `settings` (LANG, LC_ALL)
    and the German locales of german_locales() at hand."""
    env = {k: v for k, v in base.items() if not k.startswith("LC_") and k != "LANG"}
    return dict(env, LOCPATH=german_locales(), **settings)


def centre(geometry):
    """The middle point of an (x, y, width, height) rectangle."""
    x, y, w, h = geometry
    return x + w // 2, y + h // 2


class XServer:
    """A private Xvfb server on a display number it chooses itself (-displayfd).

    All X commands of this class run against it; `env` is the environment for programs
    that should use it.
    """

    def __init__(self, width=1024, height=768, depth=24, timeout=DEFAULT_TIMEOUT, command=None):
        """`command(fd)` gives the server's command line when it is not Xvfb; it must write its
        display number to the descriptor fd (-displayfd)."""
        for program in ("xdotool", "xprop") if command else ("Xvfb", "xdotool", "xprop"):
            if not shutil.which(program):
                raise RuntimeError(f"{program} is not installed (scripts/setup installs it)")
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        args = command(write_end) if command else [
            "Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
            "-nolisten", "tcp", "-noreset"]
        self._proc = subprocess.Popen(args, pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            number = self._read_display_number(read_end, timeout)
        finally:
            os.close(read_end)
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        wait_for(lambda: self._run(["xdpyinfo"], check=False).returncode == 0, timeout,
                 f"X server {self.display} to answer")

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self._proc.poll() is not None:
                self.stop()
                raise RuntimeError("Xvfb did not start")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    self.stop()
                    raise RuntimeError("Xvfb did not report its display number")
                data += chunk
        return int(data.strip())

    def stop(self):
        if self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(timeout=DEFAULT_TIMEOUT)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()

    def _run(self, args, check=True):
        # The X clients print names and texts in UTF-8 whatever the caller's locale.
        return subprocess.run(args, env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                              check=check, timeout=DEFAULT_TIMEOUT)

    def output(self, args):
        """Runs an X client against this server; returns its standard output as text."""
        return self._run(args).stdout.decode("utf-8", "replace")

    # --- the pointer and the keyboard (xdotool, through XTEST: real input events) ---------
    def move(self, x, y):
        # xdotool's --sync waits for a motion, so it would hang on a move to where the pointer is.
        if self.pointer() != (x, y):
            self._run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x=None, y=None, repeat=1):
        """Left click, at (x, y) when given; repeat=2 gives a double click."""
        if x is not None:
            self.move(x, y)
        self._run(["xdotool", "click", "--repeat", str(repeat), "--delay", "40", "1"])

    def key(self, *names):
        """Presses keys by X keysym name, e.g. key("Return"), key("alt+k")."""
        self._run(["xdotool", "key", *names])

    def focus(self):
        """The id of the window that has the keyboard focus (0 for none or the root)."""
        result = self._run(["xdotool", "getwindowfocus", "-f"], check=False)
        return int(result.stdout.split()[0]) if result.stdout.split() else 0

    def pointer(self):
        out = self.output(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    # --- windows ---------------------------------------------------------------------------
    def windows(self, name=None, pid=None):
        """Ids of the mapped windows whose name matches the regular expression or whose
        _NET_WM_PID is pid."""
        args = ["xdotool", "search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        else:
            args += ["--name", name]
        result = self._run(args, check=False)
        return [int(w) for w in result.stdout.split()]

    def window(self, name, timeout=DEFAULT_TIMEOUT):
        """Waits for a mapped window with a matching name; returns a Window."""
        ids = wait_for(lambda: self.windows(name=name), timeout, f"a window named {name!r}")
        return Window(self, ids[0])

    # --- what the screen shows -------------------------------------------------------------
    def pixels(self, x, y, w, h):
        """The root window's pixels in a rectangle: h rows of w (r, g, b) tuples."""
        data = self._run([tool("xprobe"), "pixels", str(x), str(y), str(w), str(h)]).stdout
        match = re.match(rb"P6\n(\d+) (\d+)\n255\n", data)
        if not match or (int(match.group(1)), int(match.group(2))) != (w, h):
            raise ValueError("xprobe gave no picture of the requested size")
        body = data[match.end():]
        return [[tuple(body[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)]
                for r in range(h)]

    def pixel(self, x, y):
        return self.pixels(x, y, 1, 1)[0][0]

    def cursor(self):
        """An identity of the cursor image now shown (size, hot spot and a hash)."""
        return self.output([tool("xprobe"), "cursor"]).strip()

    def screenshot(self, path):
        """Writes the whole screen to a PNG file (ImageMagick's import)."""
        self._run(["import", "-window", "root", path])
        return path


class Window:
    """A top-level window on an XServer."""

    def __init__(self, x, wid):
        self.x, self.id = x, wid

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.x.output(["xwininfo", "-id", str(self.id)])
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
                value("Width"), value("Height"))

    def to_screen(self, cx, cy):
        """Screen coordinates of a point given in the window's client coordinates."""
        x, y, _, _ = self.geometry()
        return x + cx, y + cy

    def click(self, cx, cy, repeat=1):
        self.x.click(*self.to_screen(cx, cy), repeat=repeat)

    def prop(self, name):
        """The property as xprop prints it after "=", or None when it is not set."""
        out = self.x.output(["xprop", "-id", str(self.id), name])
        if "=" not in out:
            return None
        return out.split("=", 1)[1].strip()

    def prop_type(self, name):
        out = self.x.output(["xprop", "-id", str(self.id), name])
        match = re.match(r"[^(]+\(([^)]+)\)", out)
        return match.group(1) if match else None

    def numbers(self, name, fmt="32c"):
        """A property of numbers as a list of ints; fmt is xprop's format (32c: cardinals)."""
        out = self.x.output(["xprop", "-id", str(self.id), "-f", name, fmt, name])
        if "=" not in out:
            return []
        return [int(v, 0) for v in out.split("=", 1)[1].replace(",", " ").split()]

    def close(self):
        """Sends WM_DELETE_WINDOW, as a window manager's close box does."""
        self.x.output([tool("xprobe"), "close", str(self.id)])

    def mapped(self):
        return "IsViewable" in self.x.output(["xwininfo", "-id", str(self.id)])


class Program:
    """A program started on an XServer, its standard output collected line by line."""

    def __init__(self, args, x, cwd=None, env=None):
        self.x = x
        self.lines = []
        self._lock = threading.Lock()
        self._stderr = tempfile.TemporaryFile()
        # A process group of its own: a program run through a script (scripts/wine-run runs
        # Wine in a pipeline) is ended with everything the script started for it.
        self.proc = subprocess.Popen(args, env=dict(x.env, **(env or {})), cwd=cwd,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=self._stderr, start_new_session=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            with self._lock:
                self.lines.append(raw.decode(ENCODING, "replace").rstrip("\r\n"))

    @property
    def pid(self):
        return self.proc.pid

    def output(self):
        """A copy of the lines printed so far."""
        with self._lock:
            return list(self.lines)

    def stderr(self):
        self._stderr.seek(0)
        return self._stderr.read().decode(ENCODING, "replace")

    def wait_line(self, pattern, timeout=DEFAULT_TIMEOUT, after=0):
        """Waits for a printed line matching the regular expression, among the lines from
        index `after` on; returns the match object."""
        regex = re.compile(pattern)

        def find():
            ended = self.proc.poll() is not None and not self._reader.is_alive()
            for line in self.output()[after:]:
                m = regex.fullmatch(line)
                if m:
                    return m
            if ended:
                raise WaitTimeout(f"program ended (code {self.proc.returncode}) before "
                                  f"printing {pattern!r}; stderr: {self.stderr()}")
            return None

        return wait_for(find, timeout, f"a line matching {pattern!r}")

    def window(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program's first mapped top-level window (by _NET_WM_PID). When none
        comes, the failure says what the program printed and whether it still runs."""
        try:
            ids = wait_for(lambda: self.x.windows(pid=self.pid), timeout,
                           f"a window of process {self.pid}")
        except WaitTimeout as e:
            state = "still running" if self.proc.poll() is None else f"ended with {self.proc.returncode}"
            raise WaitTimeout(f"{e}; the program {state}, its output: {self.output()!r}, "
                              f"its errors: {self.stderr()!r}") from None
        return Window(self.x, ids[0])

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end; returns its exit code."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout(f"process {self.pid} still running after {timeout} s") from None
        self._reader.join(timeout)
        return code

    def _signal_group(self, signal):
        try:
            os.killpg(self.proc.pid, signal)
        except ProcessLookupError:
            pass

    def stop(self):
        """Ends the program and what it started in its process group (a test that failed
        leaves it running), then its output."""
        if self.proc.poll() is None:
            self._signal_group(15)
            try:
                self.proc.wait(timeout=DEFAULT_TIMEOUT)
            except subprocess.TimeoutExpired:
                self._signal_group(9)
                self.proc.wait()
        self._reader.join(DEFAULT_TIMEOUT)
        if self._reader.is_alive():
            # What the program started still holds its output open (a launched program gets
            # it): ended with the program's group. One that left the group keeps the pipe to
            # the reader, for closing it now would wait as long as that process runs.
            self._signal_group(9)
            self._reader.join(DEFAULT_TIMEOUT)
        if not self._reader.is_alive():
            self.proc.stdout.close()
        self._stderr.close()

    def syscall(self):
        """The system call the program's main thread is blocked in, from /proc: a list of the
        call number and its arguments, or None while it runs."""
        with open(f"/proc/{self.pid}/syscall") as f:
            fields = f.read().split()
        if not fields or fields[0] == "running":
            return None
        return [int(v, 0) for v in fields[:7]]

"""The measurements of scripts/bench, in one run, each beside its budget.

    python3 bench/run.py --root REPO [--build DIR] [--runs 20] [--moves 50] [--idle 30]

Needs the Linux build in build/linux (./test or scripts/build linux makes it, the bench
programs included) and, for the Windows figures, build/win32 and build/win64. Prints a table
and writes it to build/bench/results.md; the exit code is 1 when a budget is missed.

start.exe is measured under Wine against bench_reference_win.exe of build/win32 (the same
window, picture and line through GDI) under the same Wine, its hover as start's.

Start-up and memory are measured again at 200 % (Xft.dpi 192 on a second, larger Xvfb), the
reference program at the same scale. Everything runs on a private Xvfb without a window manager, through the helpers of the
end-to-end tests (tests/e2e/harness.py). Timings that need a millisecond's resolution come from
bench_xtime, an X client of ours; the rest (clicks, waiting for a frame) from the harness.
"""

import argparse
import datetime
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 584, 422
# What start-up waits for, in window coordinates: a patch of the background picture away from
# every label, and the first entry's caption ("Handbuch lesen" on the sample CD).
REGIONS = ["300,100,240,120", "48,95,212,30"]
# Zones of the sample CD's main window (four entries) and of the sub-menu.
ENTRY1 = (150, 105)
# A resting point on the title, above entry 1: the hover moves start there, as a user's do.
TITLE = (150, 40)
SUBMENU_ENTRY = (100, 292)
SUBMENU_CLOSE = (480, 312)
INFO_BUTTON = (568, 444)
HIGHLIGHT = (255, 255, 255)

BUDGET_STARTUP_RATIO = 1.15
# The least a Win32 program shows of the menu's first screen (bench/reference_win.cpp).
WINDOWS_REFERENCE = "reference for Windows (Wine; limit of `start.exe`)"
# A frame follows the pointer within one frame of a 60 Hz display, two at the worst.
BUDGET_HOVER_MEDIAN_MS = 16
BUDGET_HOVER_MAX_MS = 33
BUDGET_IDLE_PERCENT = 0.1
TIMER_MS = 100  # the menu windows' timers
BUDGET_RSS_MB = 16
BUDGET_EXE_BYTES = 600 * 1024
BUDGET_READ_RATIO = 3.0

# DLLs that every Windows installation has in its system folder.
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll",
                "version.dll", "msvcrt.dll", "comctl32.dll", "comdlg32.dll", "ole32.dll",
                "oleaut32.dll", "shlwapi.dll", "ntdll.dll", "winmm.dll", "ws2_32.dll"}


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


class Spread:
    """Median and spread of a list of milliseconds."""

    def __init__(self, values):
        self.values = sorted(values)
        q = statistics.quantiles(self.values, n=4) if len(self.values) > 1 else self.values * 3
        self.median = statistics.median(self.values)
        self.low, self.high = q[0], q[2]
        self.min, self.max = self.values[0], self.values[-1]

    def text(self, unit="ms"):
        return (f"median {self.median:.1f} {unit} (quartiles {self.low:.1f}-{self.high:.1f}, "
                f"min {self.min:.1f}, max {self.max:.1f}, n={len(self.values)})")


class Bench:
    def __init__(self, args):
        self.root = os.path.abspath(args.root)
        self.build = os.path.abspath(args.build or os.path.join(self.root, "build", "linux"))
        self.out = os.path.join(self.root, "build", "bench")
        self.args = args
        self.rows = []       # (measure, value, budget, verdict)
        self.notes = []
        self.missed = []
        self.scale = 1  # the display's scaling: 2 on the 192-dpi server
        os.makedirs(self.out, exist_ok=True)
        sys.path.insert(0, os.path.join(self.root, "tests", "e2e"))
        os.environ.setdefault("CDSTART_XPROBE", os.path.join(self.build, "tests", "tools", "xprobe"))
        import harness  # the end-to-end tests' helpers
        self.h = harness
        self.tool = lambda name: os.path.join(self.build, "bench", name)
        self.start = os.path.join(self.build, "bin", "start")
        for path in (self.start, self.tool("bench_xtime"), self.tool("bench_reference"),
                     self.tool("bench_micro"), os.environ["CDSTART_XPROBE"]):
            if not os.access(path, os.X_OK):
                raise SystemExit(f"bench: {path} is missing; build with scripts/build linux")

    # --- recording ------------------------------------------------------------------------
    def row(self, measure, value, budget="", verdict=""):
        self.rows.append((measure, value, budget, verdict))

    def at(self, *values):
        """Logical places and sizes in the device pixels of the current scale."""
        scaled = tuple(v * self.scale for v in values)
        return scaled if len(scaled) > 1 else scaled[0]

    def label(self, measure):
        return measure if self.scale == 1 else f"{measure}, at {self.scale * 100} %"

    def judge(self, measure, ok):
        if not ok:
            self.missed.append(measure)
        return "met" if ok else "MISSED"

    # --- the CD ---------------------------------------------------------------------------
    def stage(self):
        self.cd = tempfile.mkdtemp(prefix="cdstart-bench-")
        shutil.copytree(os.path.join(self.root, "examples", "cd"), self.cd, dirs_exist_ok=True)
        shutil.copy(self.start, os.path.join(self.cd, "start"))
        exe = os.path.join(self.root, "build", "win32", "bin", "start.exe")
        self.exe = None
        if os.path.exists(exe):
            self.exe = os.path.join(self.cd, "start.exe")
            shutil.copy(exe, self.exe)
        reference = os.path.join(self.root, "build", "win32", "bench", "bench_reference_win.exe")
        self.reference_exe = reference if os.path.exists(reference) else None

    # --- start-up -------------------------------------------------------------------------
    def picture(self):
        return os.path.join(self.root, "assets", "quarel.jpg")

    def xtime(self, program, golden, calibrate, env=None, timeout=60):
        args = [self.tool("bench_xtime"), "startup", "--size",
                f"{self.at(WIDTH)}x{self.at(HEIGHT)}", "--golden", golden, "--timeout", str(timeout)]
        for r in REGIONS:
            args += ["--region", ",".join(str(self.at(int(v))) for v in r.split(","))]
        if calibrate:
            args.append("--calibrate")
        result = subprocess.run(args + ["--", *program], cwd=self.cd, capture_output=True,
                                text=True, env=dict(self.x.env, **(env or {})),
                                timeout=timeout + 30)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.strip() or f"bench_xtime ended with {result.returncode}")
        return result.stdout.split()

    def wine_env(self):
        prefix = os.path.join(self.out, "wineprefix-win32")
        env = {"WINEPREFIX": prefix, "WINEARCH": "win32", "WINEDEBUG": "-all",
               "WINEDLLOVERRIDES": "mscoree,mshtml="}
        full = dict(self.x.env, **env)
        if not os.path.exists(os.path.join(prefix, ".cdstart-ready")):
            log("creating the Wine prefix for the bench (once)")
            shutil.rmtree(prefix, ignore_errors=True)
            subprocess.run(["wineboot", "-i"], env=full, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300, check=True)
            subprocess.run(["wineserver", "-w"], env=full, timeout=120)
            open(os.path.join(prefix, ".cdstart-ready"), "w").close()
        # One server and Wine's services kept for all runs, as Windows has them running.
        subprocess.run(["wineserver", "-p"], env=full, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["wine", "wineboot"], env=full, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        return env

    def end_wine(self, env):
        subprocess.run(["wineserver", "-k"], env=dict(self.x.env, **env),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def startup(self):
        programs = {
            "reference": ([self.tool("bench_reference"), self.picture(), str(self.scale)], None),
            "start": ([os.path.join(self.cd, "start")], None),
        }
        wine = None
        if self.scale != 1:
            self.notes.append(f"start.exe under Wine not measured at {self.scale * 100} % "
                              "(the Wine tests check it at 144 and 192 dots per inch).")
        elif self.exe:
            try:
                wine = self.wine_env()
                # start.exe is measured against the least a Win32 program shows under the same
                # Wine, not against the native reference: Wine's own start dwarfs the difference.
                if self.reference_exe:
                    programs[WINDOWS_REFERENCE] = (["wine", self.reference_exe, self.picture()], wine)
                else:
                    self.notes.append("The Windows reference is missing (build/win32/bench/"
                                      "bench_reference_win.exe): start.exe compared with nothing.")
                programs["start.exe (Wine)"] = (["wine", self.exe], wine)
            except (subprocess.SubprocessError, OSError) as e:
                self.notes.append(f"start.exe under Wine not measured: no Wine prefix ({e}).")
        else:
            self.notes.append("start.exe under Wine not measured: build/win32/bin/start.exe is missing.")

        times = {name: [] for name in programs}
        goldens = {}
        for name, (program, env) in list(programs.items()):
            golden = os.path.join(self.out, f"{''.join(c for c in name if c.isalnum())}-{self.scale}x.golden")
            try:
                # Twice: the first run warms the page cache, the second is the picture kept.
                self.xtime(program, golden, True, env)
                self.xtime(program, golden, True, env)
                goldens[name] = golden
            except (RuntimeError, subprocess.SubprocessError) as e:
                self.notes.append(f"{name} not measured: {e}")
                del programs[name]
        # Interleaved, so that a change in the machine's load falls on all alike.
        for i in range(self.args.runs):
            for name, (program, env) in list(programs.items()):
                try:
                    mapped, painted = self.xtime(program, goldens[name], False, env)
                    times[name].append(float(painted))
                except (RuntimeError, subprocess.SubprocessError) as e:
                    self.notes.append(f"{name}: run {i + 1} failed: {e}")
                    del programs[name]
            log(f"start-up run {i + 1} of {self.args.runs}")
        if wine:
            self.end_wine(wine)

        ref = times.get("reference")
        if not ref:
            raise SystemExit("bench: the reference program could not be measured")
        ref_spread = Spread(ref)
        self.row(self.label("Start-up, reference (limit)"), ref_spread.text())
        if times.get("start"):
            s = Spread(times["start"])
            ratio = s.median / ref_spread.median
            self.row(self.label("Start-up, `start`"), f"{s.text()}; {ratio:.2f} x reference",
                     f"<= {BUDGET_STARTUP_RATIO} x reference",
                     self.judge(self.label("start-up"), ratio <= BUDGET_STARTUP_RATIO))
        if times.get(WINDOWS_REFERENCE):
            windows_ref = Spread(times[WINDOWS_REFERENCE])
            self.row(f"Start-up, {WINDOWS_REFERENCE}", windows_ref.text())
            if times.get("start.exe (Wine)"):
                s = Spread(times["start.exe (Wine)"])
                self.row("Start-up, `start.exe` (Wine)",
                         f"{s.text()}; {s.median / windows_ref.median:.2f} x the Windows reference")

    # --- the running program ----------------------------------------------------------------
    def launch(self, *args):
        prog = self.h.Program([os.path.join(self.cd, "start"), *args], self.x, cwd=self.cd)
        win = prog.window()
        self.h.wait_for(lambda: win.geometry()[2] == self.at(WIDTH), what="the main window's size")
        return prog, win

    def open_submenu(self, win):
        self.x.move(*win.to_screen(*self.at(*SUBMENU_ENTRY)))
        sx, sy = win.to_screen(*self.at(SUBMENU_ENTRY[0], SUBMENU_ENTRY[1] - 6))
        self.h.wait_for(lambda: self.x.pixel(sx, sy) == HIGHLIGHT, what="the Zusatzsoftware frame")
        win.click(*self.at(*SUBMENU_ENTRY))
        return self.x.window("^ViewerForm$")

    @staticmethod
    def cpu(pid):
        """(user + system time in clock ticks, run time in ns) of a process."""
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open(f"/proc/{pid}/schedstat") as f:
            ns = int(f.read().split()[0])
        return int(fields[11]) + int(fields[12]), ns

    def idle_percent(self, pid, floor_pid):
        """(utime+stime %, schedstat %) of the program, and the schedstat % of the floor, a
        program that only wakes as often as the menu's timers, over the same seconds."""
        time.sleep(2)
        ticks0, ns0 = self.cpu(pid)
        floor0 = self.cpu(floor_pid)[1]
        t0 = time.monotonic()
        time.sleep(self.args.idle)
        ticks1, ns1 = self.cpu(pid)
        floor1 = self.cpu(floor_pid)[1]
        seconds = time.monotonic() - t0
        hz = os.sysconf("SC_CLK_TCK")
        return (100.0 * (ticks1 - ticks0) / hz / seconds, 100.0 * (ns1 - ns0) / 1e9 / seconds,
                100.0 * (floor1 - floor0) / 1e9 / seconds)

    def idle(self):
        prog, win = self.launch()
        # Each wake-up of an idle program costs more on a loaded machine (its code and data
        # come back from memory, the scheduler's work grows), whatever the program does: the
        # floor, a program that wakes as often and does nothing, is measured over the same
        # seconds, so that a figure can be told apart from the load it was taken under.
        floor = subprocess.Popen([self.tool("bench_xtime"), "wake", "--interval", str(TIMER_MS)])
        try:
            places = [("the pointer resting on the window", win.to_screen(420, 40)),
                      ("the pointer resting beside the window", (8, 8))]
            results = {}
            for label, place in places:
                self.x.move(*place)
                results[("main", label)] = self.idle_percent(prog.pid, floor.pid)
                log(f"idle, main window, {label}: {results[('main', label)]}")
            sub = self.open_submenu(win)
            for label, place in places:
                self.x.move(*(sub.to_screen(260, 30) if "on the" in label else place))
                results[("sub", label)] = self.idle_percent(prog.pid, floor.pid)
                log(f"idle, sub-menu, {label}: {results[('sub', label)]}")
        finally:
            floor.kill()
            floor.wait()
            prog.stop()
        # utime and stime count whole clock ticks (10 ms, so 0.033 % steps over 30 s) charged to
        # whoever runs at the tick; schedstat is the exact run time, and the budget is judged on
        # it, the program's own, with nothing taken off for the load.
        for (where, label), (stat, precise, floor_percent) in results.items():
            window = "main window" if where == "main" else "sub-menu open"
            self.row(f"Idle CPU, {window}, {label}",
                     f"{precise:.3f} % (schedstat; /proc stat utime+stime: {stat:.3f} %; "
                     f"a program that only wakes every {TIMER_MS} ms: {floor_percent:.3f} %), "
                     f"over {self.args.idle} s",
                     f"<= {BUDGET_IDLE_PERCENT} % of one core",
                     self.judge(f"idle CPU, {window}, {label}", precise <= BUDGET_IDLE_PERCENT))

    def memory(self):
        prog, win = self.launch("-d")
        try:
            sub = self.open_submenu(win)
            self.x.move(*sub.to_screen(*self.at(*SUBMENU_CLOSE)))
            sx, sy = sub.to_screen(*self.at(SUBMENU_CLOSE[0], 302))
            self.h.wait_for(lambda: self.x.pixel(sx, sy) == HIGHLIGHT, what="the sub-menu's close frame")
            sub.click(*self.at(*SUBMENU_CLOSE))
            self.h.wait_for(lambda: not sub.mapped(), what="the sub-menu to close")
            win.click(*self.at(*INFO_BUTTON))
            dialog = self.h.wait_for(
                lambda: [w for w in self.x.windows(pid=prog.pid) if w != win.id],
                what="the information dialog")
            time.sleep(1.5)  # its first refreshes of the time rows
            with open(f"/proc/{prog.pid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            hwm_kb = int(status["VmHWM"].split()[0])
            self.h.Window(self.x, dialog[0]).close()
        finally:
            prog.stop()
        mb = hwm_kb / 1024
        measure = "Peak RSS (VmHWM) after main window, sub-menu and information dialog"
        if self.scale != 1:
            # The budget is the designed size's; at a scale the figure stands beside it.
            self.row(self.label(measure), f"{mb:.1f} MB")
            return
        self.row(measure, f"{mb:.1f} MB", f"<= {BUDGET_RSS_MB} MB", self.judge("peak RSS", mb <= BUDGET_RSS_MB))

    def hover_moves(self, win):
        """The milliseconds of each move from the title into entry 1 until its frame shows."""
        result = subprocess.run(
            [self.tool("bench_xtime"), "hover", "--window", str(win.id),
             "--in", f"{ENTRY1[0]},{ENTRY1[1]}", "--out", f"{TITLE[0]},{TITLE[1]}",
             "--moves", str(self.args.moves)],
            env=self.x.env, capture_output=True, text=True, timeout=600)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.strip() or f"bench_xtime ended with {result.returncode}")
        return Spread([float(v) for v in result.stdout.split()])

    def hover_row(self, measure, verdict_name, s):
        self.row(measure, f"median {s.median:.1f} ms, max {s.max:.1f} ms (n={len(s.values)})",
                 f"median <= {BUDGET_HOVER_MEDIAN_MS} ms, max <= {BUDGET_HOVER_MAX_MS} ms",
                 self.judge(verdict_name, s.median <= BUDGET_HOVER_MEDIAN_MS and s.max <= BUDGET_HOVER_MAX_MS))

    def hover(self):
        prog, win = self.launch()
        try:
            s = self.hover_moves(win)
        except (RuntimeError, subprocess.SubprocessError) as e:
            raise SystemExit(f"bench: hover measurement failed: {e}")
        finally:
            prog.stop()
        self.hover_row("Hover reaction, title to entry 1 (a mouse's move until the frame shows)", "hover", s)

    def wine_hover(self):
        """The same moves over start.exe under Wine, whose windows are X windows of their own
        here (the bench's prefix has no virtual desktop)."""
        measure = "Hover reaction, `start.exe` (Wine), title to entry 1"
        if not self.exe:
            self.notes.append("start.exe's hover under Wine not measured: build/win32/bin/start.exe is missing.")
            return
        env = self.wine_env()
        prog = self.h.Program(["wine", self.exe], self.x, cwd=self.cd, env=env)
        try:
            win = self.x.window("^start$", timeout=60)
            self.h.wait_for(lambda: win.mapped() and win.geometry()[2] == WIDTH, timeout=60,
                            what="start.exe's main window")
            s = self.hover_moves(win)
        except (RuntimeError, subprocess.SubprocessError, self.h.WaitTimeout) as e:
            self.row(measure, f"not measured: {e}")
            self.missed.append("hover under Wine: not measured")
            return
        finally:
            prog.stop()
            self.end_wine(env)
        self.hover_row(measure, "hover under Wine", s)

    # --- sizes ------------------------------------------------------------------------------
    def sizes(self):
        # The release programs, as they go on a disc (build/<target>/release).
        linux = os.path.join(self.build, "release", "start")
        dump = subprocess.run(["objdump", "-p", linux], capture_output=True, text=True,
                              check=True).stdout
        needed = [line.split()[1] for line in dump.splitlines() if line.strip().startswith("NEEDED")]
        size = os.path.getsize(linux)
        self.row("Size, `start` (Linux, release)",
                 f"{size:,} bytes ({os.path.getsize(self.start):,} as built); "
                 f"needs {', '.join(needed)}", "<= 600 KB",
                 self.judge("start size", size <= BUDGET_EXE_BYTES))
        for target, tool in (("win32", "i686-w64-mingw32"), ("win64", "x86_64-w64-mingw32")):
            exe = os.path.join(self.root, "build", target, "release", "start.exe")
            built = os.path.join(self.root, "build", target, "bin", "start.exe")
            if not os.path.exists(exe):
                self.row(f"Size, `start.exe` ({target}, release)", "not built")
                if target == "win32":
                    self.missed.append("start.exe (win32) size: not built")
                continue
            dump = subprocess.run([f"{tool}-objdump", "-p", exe], capture_output=True,
                                  text=True, check=True).stdout
            dlls = sorted({line.split(":", 1)[1].strip() for line in dump.splitlines()
                           if "DLL Name:" in line})
            foreign = [d for d in dlls if d.lower() not in WINDOWS_DLLS]
            size = os.path.getsize(exe)
            value = (f"{size:,} bytes ({os.path.getsize(built):,} as built); "
                     f"imports {', '.join(dlls)}")
            if target == "win32":
                ok = size <= BUDGET_EXE_BYTES and not foreign
                self.row(f"Size, `start.exe` ({target}, release)", value,
                         "<= 600 KB, no DLL beyond Windows' own",
                         self.judge("start.exe size", ok))
                if foreign:
                    self.notes.append(f"start.exe (win32) needs {', '.join(foreign)}.")
            else:
                self.row(f"Size, `start.exe` ({target}, release)", value)

    # --- micro ------------------------------------------------------------------------------
    def micro(self):
        out = os.path.join(self.out, "micro.json")
        subprocess.run([self.tool("bench_micro"), "--benchmark_format=json",
                        f"--benchmark_out={out}", "--benchmark_repetitions=5",
                        "--benchmark_report_aggregates_only=true"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out) as f:
            data = json.load(f)
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
        median = {}
        for b in data["benchmarks"]:
            if b.get("aggregate_name") == "median":
                median[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
        sample = median["BM_SampleStartupFile"]
        large = median["BM_LargeStartupFile"]
        memory = median["BM_LargeIndexInMemory"]
        floor = median["BM_MemchrPass"]
        picture = median["BM_DecodeBrandPicture"]
        self.row("Micro: the 36 reads of the sample start-up file (open, read, answer)",
                 f"{sample * 1000:.1f} us")
        ratio = large / floor
        self.row("Micro: the 36 reads of a 10 MB start-up file (keys at its end)",
                 f"{large:.2f} ms = {ratio:.2f} x the memchr pass ({memory:.2f} ms of it in "
                 f"the reader, the rest reading the file)",
                 f"<= {BUDGET_READ_RATIO} x memchr", self.judge("10 MB read", ratio <= BUDGET_READ_RATIO))
        self.row("Micro: one memchr pass over the same 10 MB, finding every line end", f"{floor:.2f} ms")
        self.row("Micro: decoding a 580 x 420 brand picture", f"{picture:.2f} ms")

    # --- report -----------------------------------------------------------------------------
    def machine(self):
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])

    def report(self, load_before, load_after, started):
        cpu = platform.processor() or "cpu"
        try:
            with open("/proc/cpuinfo") as f:
                cpu = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
        except (OSError, StopIteration):
            pass
        commit = subprocess.run(["git", "-C", self.root, "describe", "--always", "--dirty"],
                                capture_output=True, text=True).stdout.strip() or "unknown"
        lines = [
            "| Measure | Value | Budget | |",
            "|---|---|---|---|",
        ]
        for measure, value, budget, verdict in self.rows:
            lines.append(f"| {measure} | {value} | {budget} | {verdict} |")
        head = [
            f"`scripts/bench` on {started:%Y-%m-%d %H:%M} UTC, commit {commit}; "
            f"{os.cpu_count()} x {cpu}; load average {load_before} before, {load_after} after; "
            f"Xvfb 1024 x 768 x 24 without a window manager (at 200 %: 1600 x 1200, Xft.dpi 192); "
            f"{self.args.runs} start-up runs of "
            f"each program, interleaved.",
            "",
        ]
        tail = [""] + [f"- {n}" for n in self.notes] if self.notes else []
        verdict = (["", "Every budget is met."] if not self.missed
                   else ["", "Budgets missed: " + "; ".join(self.missed) + "."])
        text = "\n".join(head + lines + tail + verdict) + "\n"
        with open(os.path.join(self.out, "results.md"), "w") as f:
            f.write(text)
        print(text)
        print(f"(written to {os.path.join(self.out, 'results.md')})")

    def run(self):
        started = datetime.datetime.now(datetime.timezone.utc)
        load_before = self.machine()
        self.stage()
        self.x = self.h.XServer()
        try:
            log("start-up")
            self.startup()
            log("hover")
            self.hover()
            log("hover under Wine")
            self.wine_hover()
            log("idle")
            self.idle()
            log("memory")
            self.memory()
            self.x.stop()
            # At 200 %: a screen the doubled windows fit on, its resources saying 192 dpi.
            self.scale = 2
            self.x = self.h.XServer(1600, 1200)
            subprocess.run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", env=self.x.env,
                           check=True, timeout=60)
            log("start-up at 200 %")
            self.startup()
            log("memory at 200 %")
            self.memory()
        finally:
            self.x.stop()
            shutil.rmtree(self.cd, ignore_errors=True)
        log("sizes")
        self.sizes()
        log("micro benchmarks")
        self.micro()
        self.report(load_before, self.machine(), started)
        return 1 if self.missed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", help="the Linux build folder (build/linux)")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--moves", type=int, default=50)
    parser.add_argument("--idle", type=int, default=30, help="seconds per idle measurement")
    sys.exit(Bench(parser.parse_args()).run())


if __name__ == "__main__":
    main()

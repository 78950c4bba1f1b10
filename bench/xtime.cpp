// bench_xtime: the X client that times what a user sees, on the display of $DISPLAY (a server
// without a window manager, so top-level windows are children of the root).
//
//   bench_xtime startup --size WxH --region X,Y,W,H... --golden FILE [--calibrate]
//                       [--timeout S] -- PROGRAM ARGS...
//     Starts the program and waits for it to map a window of that size (seen through
//     SubstructureNotify on the root), then reads the regions of that window (client
//     coordinates) until every one holds the pixels of FILE. Prints "MAP PAINTED": milliseconds
//     from just before exec to the window's map, and to its pixels. With --calibrate it
//     instead waits until the regions stop changing and writes what they hold to FILE; each
//     region must then show more than one colour, so an empty window cannot pass for a
//     painted one. The program is ended (SIGTERM) before bench_xtime returns, and its window
//     has left the screen; the root window is painted magenta before each start, so that no
//     earlier picture can stand in for the new window's.
//
//   bench_xtime hover --window ID --in X,Y --out X,Y [--moves N] [--seed S]
//     Hover reaction of a mapped window: learns which pixels near the "in" point change when
//     the pointer rests there (the raised frame), then N times moves the pointer out, waits
//     for the frame to go, waits a random part of 100 ms (so the moves fall at every phase of
//     the window's timer), moves it in and prints the milliseconds until the frame's pixels
//     are all there. The pointer moves as a mouse moves it (XTest's motion, which the server
//     reports to the windows it passes), not by a warp.
//
//   bench_xtime wake --interval MS
//     Wakes every MS milliseconds and does nothing else, until it is ended: the floor of the
//     idle measure, what a program that wakes as often as the menu's timers costs on this
//     machine and its load, measured beside the menu.
//
// Exit code 0 on success, 1 on a failure (with a line on stderr), 2 on bad usage.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void SleepMs(double ms) {
  const auto ns = static_cast<long long>(ms * 1e6);
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  nanosleep(&ts, nullptr);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_xtime: %s\n", what.c_str());
  std::exit(1);
}

[[noreturn]] void Usage() {
  std::fputs("usage: bench_xtime startup --size WxH --region X,Y,W,H... --golden FILE"
             " [--calibrate] [--timeout S] -- PROGRAM ARGS...\n"
             "       bench_xtime hover --window ID --in X,Y --out X,Y [--moves N] [--seed S]\n"
             "       bench_xtime wake --interval MS\n",
             stderr);
  std::exit(2);
}

std::vector<int> Numbers(const char* text, char separator, std::size_t count) {
  std::vector<int> values;
  const char* p = text;
  while (values.size() < count) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) Usage();
    values.push_back(static_cast<int>(v));
    if (values.size() < count) {
      if (*end != separator) Usage();
      p = end + 1;
    } else if (*end != '\0') {
      Usage();
    }
  }
  return values;
}

// Windows may vanish between two requests; such errors only mean "not yet" or "gone".
bool gXError = false;
int OnXError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

// The raw pixel bytes of a rectangle of a window, row after row; empty when it cannot be read.
std::string Grab(Display* dpy, ::Window w, const Rect& r) {
  gXError = false;
  XImage* image = XGetImage(dpy, w, r.x, r.y, static_cast<unsigned>(r.w),
                            static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
  if (!image) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(r.w) * (image->bits_per_pixel / 8);
  std::string bytes;
  bytes.reserve(rowBytes * r.h);
  for (int y = 0; y < r.h; ++y) bytes.append(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, rowBytes);
  XDestroyImage(image);
  return bytes;
}

bool ManyColours(const std::string& bytes, int bytesPerPixel) {
  for (std::size_t i = bytesPerPixel; i + bytesPerPixel <= bytes.size(); i += bytesPerPixel) {
    if (std::memcmp(bytes.data(), bytes.data() + i, bytesPerPixel) != 0) return true;
  }
  return false;
}

// --- startup --------------------------------------------------------------------------------

// The program being timed; ended at every exit, also on a failure.
pid_t gChild = 0;

void EndChild() {
  if (gChild <= 0) return;
  kill(gChild, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(gChild, nullptr, WNOHANG) == gChild) return;
    SleepMs(10);
  }
  kill(gChild, SIGKILL);
  waitpid(gChild, nullptr, 0);
}

bool ChildEnded() {
  if (waitpid(gChild, nullptr, WNOHANG) != gChild) return false;
  gChild = 0;
  return true;
}

struct Known {
  int w = 0, h = 0;
  bool mapped = false;
};

bool Viewable(Display* dpy, ::Window w) {
  XWindowAttributes attributes;
  gXError = false;
  const bool got = XGetWindowAttributes(dpy, w, &attributes) != 0;
  return got && !gXError && attributes.map_state == IsViewable;
}

// A window of the last run, still on the screen while the server closes its connection, would
// show through the next run's window before that one is painted (the windows paint all of
// their pixels themselves, so the server clears nothing). So the screen is first rid of such
// windows, and what lies beneath is a colour of its own.
void ClearScreen(Display* dpy, ::Window root, int width, int height) {
  const double deadline = NowMs() + 5000;
  for (;;) {
    ::Window top, parent, *children = nullptr;
    unsigned count = 0;
    bool left = false;
    if (XQueryTree(dpy, root, &top, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        gXError = false;
        if (XGetWindowAttributes(dpy, children[i], &a) && !gXError && a.map_state == IsViewable &&
            a.width == width && a.height == height) {
          left = true;
        }
      }
      if (children) XFree(children);
    }
    if (!left) break;
    if (NowMs() > deadline) Fail("a window of that size is still on the screen");
    SleepMs(1);
  }
  XSetWindowBackground(dpy, root, 0xFF00FF);
  XClearWindow(dpy, root);
  XSync(dpy, False);
}

// Ends the program and waits until its window has left the screen.
void EndRun(Display* dpy, ::Window target) {
  EndChild();
  gChild = 0;
  const double deadline = NowMs() + 5000;
  while (Viewable(dpy, target) && NowMs() < deadline) SleepMs(1);
}

int Startup(int argc, char** argv) {
  int width = 0, height = 0;
  std::vector<Rect> regions;
  std::string goldenPath;
  bool calibrate = false;
  double timeoutMs = 30000;
  int i = 2;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (i + 1 >= argc && a != "--calibrate") Usage();
    if (a == "--size") {
      const auto v = Numbers(argv[++i], 'x', 2);
      width = v[0];
      height = v[1];
    } else if (a == "--region") {
      const auto v = Numbers(argv[++i], ',', 4);
      regions.push_back({v[0], v[1], v[2], v[3]});
    } else if (a == "--golden") {
      goldenPath = argv[++i];
    } else if (a == "--calibrate") {
      calibrate = true;
    } else if (a == "--timeout") {
      timeoutMs = 1000.0 * Numbers(argv[++i], ',', 1)[0];
    } else {
      Usage();
    }
  }
  if (i + 1 >= argc || width <= 0 || height <= 0 || regions.empty() || goldenPath.empty()) Usage();
  char** program = argv + i + 1;

  std::string golden;
  if (!calibrate) {
    std::ifstream in(goldenPath, std::ios::binary);
    if (!in) Fail("cannot read " + goldenPath + " (run with --calibrate first)");
    golden.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) Fail("cannot open the display");
  XSetErrorHandler(OnXError);
  const ::Window root = DefaultRootWindow(dpy);
  ClearScreen(dpy, root, width, height);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  std::atexit(EndChild);
  const double start = NowMs();
  if (posix_spawnp(&gChild, program[0], nullptr, nullptr, program, environ) != 0) {
    gChild = 0;
    Fail(std::string("cannot start ") + program[0]);
  }
  const double deadline = start + timeoutMs;

  // The program's windows, from their creation on.
  std::map<::Window, Known> known;
  ::Window target = 0;
  double mapped = 0;
  while (!target) {
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      switch (e.type) {
        case CreateNotify:
          known[e.xcreatewindow.window] = {e.xcreatewindow.width, e.xcreatewindow.height, false};
          break;
        case ConfigureNotify:
          if (auto it = known.find(e.xconfigure.window); it != known.end()) {
            it->second.w = e.xconfigure.width;
            it->second.h = e.xconfigure.height;
          }
          break;
        case MapNotify:
          if (auto it = known.find(e.xmap.window); it != known.end()) it->second.mapped = true;
          break;
        case UnmapNotify:
          if (auto it = known.find(e.xunmap.window); it != known.end()) it->second.mapped = false;
          break;
        case DestroyNotify:
          known.erase(e.xdestroywindow.window);
          break;
        default:
          break;
      }
    }
    for (const auto& [w, k] : known) {
      if (k.mapped && k.w == width && k.h == height) target = w;
    }
    if (target) {
      mapped = NowMs();
      break;
    }
    if (ChildEnded()) Fail(std::string(program[0]) + " ended before mapping its window");
    const double now = NowMs();
    if (now > deadline) Fail("no window of the size was mapped in time");
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min(100.0, deadline - now)) + 1);
  }

  if (calibrate) {
    // Settled: nothing in the regions has changed for a second.
    std::string last;
    double since = NowMs();
    while (NowMs() - since < 1000) {
      std::string now;
      for (const Rect& r : regions) now += Grab(dpy, target, r);
      if (gXError || now.empty()) Fail("the window went away while it settled");
      if (now != last) {
        last = now;
        since = NowMs();
      }
      if (NowMs() > deadline) Fail("the window did not settle in time");
      SleepMs(20);
    }
    XImage* probe = XGetImage(dpy, target, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (!probe) Fail("cannot read the window");
    const int bpp = probe->bits_per_pixel / 8;
    XDestroyImage(probe);
    std::size_t at = 0;
    for (const Rect& r : regions) {
      const std::size_t n = static_cast<std::size_t>(r.w) * r.h * bpp;
      if (!ManyColours(last.substr(at, n), bpp)) {
        Fail("region " + std::to_string(r.x) + "," + std::to_string(r.y) + " shows one colour");
      }
      at += n;
    }
    std::ofstream out(goldenPath, std::ios::binary);
    out.write(last.data(), static_cast<std::streamsize>(last.size()));
    if (!out) Fail("cannot write " + goldenPath);
    EndRun(dpy, target);
    std::printf("%.3f calibrated\n", mapped - start);
    return 0;
  }

  // The regions are compared one by one, stopping at the first that is not there yet.
  double painted = 0;
  while (!painted) {
    std::size_t at = 0;
    bool all = true;
    for (const Rect& r : regions) {
      const std::string now = Grab(dpy, target, r);
      if (now.empty() || golden.compare(at, now.size(), now) != 0) {
        all = false;
        break;
      }
      at += now.size();
    }
    if (all && at == golden.size()) {
      painted = NowMs();
      break;
    }
    if (ChildEnded()) Fail(std::string(program[0]) + " ended before painting its window");
    if (NowMs() > deadline) Fail("the window did not show the expected pixels in time");
    SleepMs(0.25);
  }
  EndRun(dpy, target);
  std::printf("%.3f %.3f\n", mapped - start, painted - start);
  return 0;
}

// --- hover ----------------------------------------------------------------------------------

struct Placed {
  Display* dpy;
  ::Window win;
  int left = 0, top = 0, width = 0, height = 0;

  void Move(int x, int y) const {
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), left + x, top + y, CurrentTime);
    XSync(dpy, False);
  }
  std::string Whole() const { return Grab(dpy, win, {0, 0, width, height}); }

  // Waits until the window's pixels stay the same for `stableMs` and differ from `other`.
  std::string Settle(double stableMs, const std::string& other) const {
    const double deadline = NowMs() + 10000;
    std::string last = Whole();
    double since = NowMs();
    while (NowMs() - since < stableMs || last == other) {
      if (NowMs() > deadline) Fail("the window did not settle in time");
      SleepMs(10);
      std::string now = Whole();
      if (now.empty()) Fail("the window went away");
      if (now != last) {
        last = std::move(now);
        since = NowMs();
      }
    }
    return last;
  }
};

std::string Cut(const std::string& whole, int width, int bpp, const Rect& r) {
  std::string out;
  for (int y = r.y; y < r.y + r.h; ++y) {
    out.append(whole, (static_cast<std::size_t>(y) * width + r.x) * bpp,
               static_cast<std::size_t>(r.w) * bpp);
  }
  return out;
}

bool WaitFor(const Placed& p, const Rect& r, const std::string& want, double timeoutMs) {
  const double deadline = NowMs() + timeoutMs;
  while (Grab(p.dpy, p.win, r) != want) {
    if (NowMs() > deadline) return false;
    SleepMs(0.25);
  }
  return true;
}

int Hover(int argc, char** argv) {
  ::Window win = 0;
  int inX = -1, inY = -1, outX = 0, outY = 0, moves = 50;
  unsigned seed = 1;
  bool haveIn = false, haveOut = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Usage();
    const char* v = argv[++i];
    if (a == "--window") {
      win = static_cast<::Window>(std::strtoul(v, nullptr, 0));
    } else if (a == "--in") {
      const auto n = Numbers(v, ',', 2);
      inX = n[0];
      inY = n[1];
      haveIn = true;
    } else if (a == "--out") {
      const auto n = Numbers(v, ',', 2);
      outX = n[0];
      outY = n[1];
      haveOut = true;
    } else if (a == "--moves") {
      moves = Numbers(v, ',', 1)[0];
    } else if (a == "--seed") {
      seed = static_cast<unsigned>(Numbers(v, ',', 1)[0]);
    } else {
      Usage();
    }
  }
  if (!win || !haveIn || !haveOut || moves <= 0) Usage();

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) Fail("cannot open the display");
  XSetErrorHandler(OnXError);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) Fail("the server has no XTEST");
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy, win, &attributes) || attributes.map_state != IsViewable) {
    Fail("the window is not mapped");
  }
  Placed p{dpy, win, 0, 0, attributes.width, attributes.height};
  ::Window child;
  XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &p.left, &p.top, &child);
  const int bpp = attributes.depth > 16 ? 4 : 2;

  p.Move(outX, outY);
  const std::string away = p.Settle(400, {});
  p.Move(inX, inY);
  const std::string over = p.Settle(400, away);

  // The frame: what changes in the band of rows around the point (the help line elsewhere in
  // the window changes too, and is not the frame).
  Rect frame{p.width, p.height, 0, 0};
  int right = -1, bottom = -1;
  for (int y = std::max(0, inY - 45); y < std::min(p.height, inY + 46); ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * bpp;
      if (away.compare(at, bpp, over, at, bpp) == 0) continue;
      frame.x = std::min(frame.x, x);
      frame.y = std::min(frame.y, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) Fail("nothing changes when the pointer rests at the point");
  frame.w = right - frame.x + 1;
  frame.h = bottom - frame.y + 1;
  const std::string frameAway = Cut(away, p.width, bpp, frame);
  const std::string frameOver = Cut(over, p.width, bpp, frame);
  std::fprintf(stderr, "bench_xtime: frame at %d,%d size %dx%d\n", frame.x, frame.y, frame.w,
               frame.h);

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> phase(0.0, 100.0);
  for (int m = 0; m < moves; ++m) {
    p.Move(outX, outY);
    if (!WaitFor(p, frame, frameAway, 2000)) Fail("the frame stayed after the pointer left");
    SleepMs(phase(random));
    p.Move(inX, inY);
    const double moved = NowMs();
    if (!WaitFor(p, frame, frameOver, 2000)) Fail("the frame did not show");
    std::printf("%.3f\n", NowMs() - moved);
    std::fflush(stdout);
  }
  p.Move(outX, outY);
  return 0;
}

// --- wake -----------------------------------------------------------------------------------

int Wake(int argc, char** argv) {
  if (argc != 4 || std::string(argv[2]) != "--interval") Usage();
  const int interval = Numbers(argv[3], ',', 1)[0];
  if (interval <= 0) Usage();
  for (;;) poll(nullptr, 0, interval);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage();
  const std::string command = argv[1];
  if (command == "startup") return Startup(argc, argv);
  if (command == "hover") return Hover(argc, argv);
  if (command == "wake") return Wake(argc, argv);
  Usage();
}

#include "platform/x11/Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/Xproto.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/System.h"
#include "platform/x11/Owners.h"
#include "platform/x11/Window.h"

namespace vcl::x11 {
namespace {

// The window of another client's that requests are being made on now, and the serials of
// those requests (Connection::WatchForeign).
struct Foreign {
  XID window = None;
  unsigned long first = 0, last = 0;
} foreign;

// A window manager may destroy a frame at any moment, before the program has heard of it.
bool ForeignWindowGone(const XErrorEvent& e) {
  const bool onWindow = e.request_code == X_ChangeWindowAttributes ||
                        e.request_code == X_GetWindowAttributes || e.request_code == X_TranslateCoords;
  return e.error_code == BadWindow && onWindow && foreign.window != None &&
         e.resourceid == foreign.window && e.serial >= foreign.first && e.serial <= foreign.last;
}

// Focus requests race with the window manager's own mapping of a window; such a refusal is
// harmless, and Xlib's default handler would end the program for it.
int OnXError(Display* dpy, XErrorEvent* e) {
  if (e->request_code == X_SetInputFocus && e->error_code == BadMatch) return 0;
  if (ForeignWindowGone(*e)) return 0;
  char text[256];
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d)\n", text, e->request_code);
  return 0;
}

// The display is gone (the server ended, the session was left, the client was killed): nothing
// drawn can reach the user any more. Xlib's own handler would end the program through exit(),
// running the destructors of windows whose connection is dead, in the middle of whatever loop
// was waiting, a message box's among them; the program ends here at once instead.
int OnXIOError(Display* dpy) {
  const char* name = DisplayString(dpy);
  std::fprintf(stderr, "lost the connection to the display %s\n", name ? name : "");
  std::fflush(stderr);
  _exit(1);
}

// The faces installed for the Windows fonts the windows name: metric-compatible ones, so
// texts measure as the layout numbers expect.
std::string FamilyFor(const std::string& name) {
  if (name == "MS Sans Serif" || name == "Arial") return "Liberation Sans";
  if (name == "Verdana") return "DejaVu Sans";
  return name;
}

// The resolution the desktop set for its fonts (Xft.dpi), from the screen's own resources or
// the display's; 0 when none is set.
double ResourceDpi(Display* dpy, int screen) {
  XrmInitialize();
  const char* sources[] = {XScreenResourceString(ScreenOfDisplay(dpy, screen)),
                           XResourceManagerString(dpy)};
  double dpi = 0;
  for (const char* text : sources) {
    if (!text || dpi > 0) continue;
    XrmDatabase db = XrmGetStringDatabase(text);
    char* type = nullptr;
    XrmValue value{};
    if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
      dpi = std::strtod(value.addr, nullptr);
    }
    if (db) XrmDestroyDatabase(db);
  }
  // XScreenResourceString hands over a copy of its own.
  if (sources[0]) XFree(const_cast<char*>(sources[0]));
  return dpi;
}

// How long a place asked away from our windows is trusted when only raw motion would report a
// move: warps come with no raw motion.
constexpr std::uint64_t kWarpRecheckMs = 1000;
// Longer than any handler of the program takes except the blocking ones.
constexpr std::uint64_t kStoodStillMs = 250;

}  // namespace

unsigned long ChannelBits(unsigned value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

void Connection::AwaitFontSetUp() {
  if (fontSetUp_) {
    fontSetUp_->Wait();
    fontSetUp_.reset();
  }
}

std::shared_ptr<Connection> Connection::Get() {
  static std::shared_ptr<Connection> instance;
  if (!instance) {
    auto fontSetUp = std::make_unique<platform::AsideJob>([](void*) { FcInit(); }, nullptr);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
      std::fputs("cannot open display\n", stderr);
      std::exit(1);
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    instance.reset(new Connection(dpy));
    instance->fontSetUp_ = std::move(fontSetUp);
  }
  return instance;
}

Connection::Connection(Display* dpy)
    : dpy_(dpy), screen_(DefaultScreen(dpy)), root_(RootWindow(dpy, screen_)) {
  visual_ = DefaultVisual(dpy_, screen_);
  depth_ = DefaultDepth(dpy_, screen_);
  colormap_ = DefaultColormap(dpy_, screen_);
  if (visual_->c_class != TrueColor) {
    XVisualInfo info;
    if (!XMatchVisualInfo(dpy_, screen_, 24, TrueColor, &info)) {
      std::fputs("the display has no true-colour visual\n", stderr);
      std::exit(1);
    }
    visual_ = info.visual;
    depth_ = info.depth;
    colormap_ = XCreateColormap(dpy_, root_, visual_, AllocNone);
    ownColormap_ = true;
  }
  const double chosen = Screen.ScaleFactor();
  scale_ = chosen > 0 ? DeviceScale{chosen} : DeviceScale::FromDpi(ResourceDpi(dpy_, screen_));
  // Asked in one round trip: each XInternAtom waits for the server's answer, and the menu's
  // window cannot show before these are known.
  const std::pair<const char*, Atom*> names[] = {
      {"WM_PROTOCOLS", &atoms_.wmProtocols},
      {"WM_DELETE_WINDOW", &atoms_.wmDeleteWindow},
      {"_MOTIF_WM_HINTS", &atoms_.motifHints},
      {"_NET_WM_NAME", &atoms_.netWmName},
      {"_NET_WM_PID", &atoms_.netWmPid},
      {"_NET_WM_ICON", &atoms_.netWmIcon},
      {"UTF8_STRING", &atoms_.utf8String},
      {"_NET_WM_WINDOW_TYPE", &atoms_.netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &atoms_.netWmWindowTypeDialog},
      {"_NET_WM_STATE", &atoms_.netWmState},
      {"_NET_WM_STATE_ABOVE", &atoms_.netWmStateAbove}};
  std::vector<char*> texts;
  for (const auto& name : names) texts.push_back(const_cast<char*>(name.first));
  std::vector<Atom> atoms(texts.size());
  XInternAtoms(dpy_, texts.data(), static_cast<int>(texts.size()), False, atoms.data());
  for (std::size_t i = 0; i < atoms.size(); ++i) *names[i].second = atoms[i];
}

Connection::~Connection() {
  for (auto& [key, font] : fonts_) XftFontClose(dpy_, font);
  for (auto& [key, pattern] : matches_) {
    if (pattern) FcPatternDestroy(pattern);
  }
  for (auto& [key, picture] : pictures_) XFreePixmap(dpy_, picture.pixmap);
  for (auto& [key, cursor] : cursors_) XFreeCursor(dpy_, cursor);
  if (ownColormap_) XFreeColormap(dpy_, colormap_);
  XCloseDisplay(dpy_);
}

unsigned long Connection::Pixel(TColor color) const {
  const TColor c = ResolveColor(color);
  return ChannelBits(c & 0xFF, visual_->red_mask) | ChannelBits((c >> 8) & 0xFF, visual_->green_mask) |
         ChannelBits((c >> 16) & 0xFF, visual_->blue_mask);
}

XftFont* Connection::Font(const TFont& font) {
  const std::string family = FamilyFor(font.Name);
  const int size = std::max(1, font.Size);
  const auto key = std::make_tuple(family, size, font.Bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  AwaitFontSetUp();
  // One fontconfig match per family and weight, its result given each size: matching walks
  // the configuration and every installed font, and the sizes of a family find the same file.
  FcPattern*& matched = matches_[std::make_pair(family, font.Bold)];
  if (!matched) {
    FcPattern* wanted = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), FC_PIXEL_SIZE,
                                       FcTypeDouble, static_cast<double>(size), FC_WEIGHT, FcTypeInteger,
                                       font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, nullptr);
    FcResult result = FcResultNoMatch;
    if (wanted) matched = XftFontMatch(dpy_, screen_, wanted, &result);
    if (wanted) FcPatternDestroy(wanted);
  }
  XftFont* f = nullptr;
  if (matched) {
    FcPattern* sized = FcPatternDuplicate(matched);
    if (sized) {
      FcPatternDel(sized, FC_PIXEL_SIZE);
      FcPatternAddDouble(sized, FC_PIXEL_SIZE, static_cast<double>(size));
      f = XftFontOpenPattern(dpy_, sized);  // owns the pattern once it opened
      if (!f) FcPatternDestroy(sized);
    }
  }
  if (!f) f = XftFontOpenName(dpy_, screen_, "sans-serif");
  if (!f) {
    std::fputs("no font is installed\n", stderr);
    std::exit(1);
  }
  fonts_.emplace(key, f);
  return f;
}

TPoint Connection::Pointer() {
  if (!pointerKnown_) {
    if (rawMotion_ == RawMotion::Unasked) {
      rawMotion_ = HasRawMotion() ? RawMotion::Unwatched : RawMotion::Missing;
    }
    // Watched before the asking, so that no move after the answer goes unreported.
    if (rawMotion_ == RawMotion::Unwatched) WatchRawMotion(true);
    ::Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned mask;
    XQueryPointer(dpy_, root_, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    pointer_ = {rootX, rootY};
    pointerAsked_ = backend::Now();
    pointerKnown_ = true;
  }
  return pointer_;
}

void Connection::NextPass() {
  const std::uint64_t now = backend::Now();
  const bool reported =
      pointerInside_ || (rawMotion_ == RawMotion::Watched && now - pointerAsked_ < kWarpRecheckMs);
  const bool stoodStill = passEnded_ != 0 && now - passEnded_ > kStoodStillMs;
  pointerKnown_ = pointerKnown_ && reported && !stoodStill;
}

void Connection::PassEnded() {
  passEnded_ = backend::Now();
  if (!keysSet_) {
    // A held key then repeats as presses alone, which the windows tell from new ones. Asked
    // once the first pass has painted, as it waits for the server's answer.
    XkbSetDetectableAutoRepeat(dpy_, True, nullptr);
    keysSet_ = true;
  }
}

bool Connection::TakeRawMotion(const XEvent& e) {
  if (e.type != GenericEvent || e.xcookie.extension != xiOpcode_ ||
      e.xcookie.evtype != XI_RawMotion) {
    return false;
  }
  PointerMoved();
  // Until the next asking one report is enough; a device reports hundreds a second.
  if (rawMotion_ == RawMotion::Watched) WatchRawMotion(false);
  return true;
}

namespace {

// The input library is opened when the pointer is first asked for, after the first paint, and
// only where it is installed; without it the pointer is asked for as without the extension.
struct InputLibrary {
  decltype(&XIQueryVersion) queryVersion = nullptr;
  decltype(&XISelectEvents) selectEvents = nullptr;
  bool loaded = false;
};

template <class F>
bool Bind(void* library, F& function, const char* name) {
  function = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
  return function != nullptr;
}

const InputLibrary& Input() {
  static const InputLibrary library = [] {
    InputLibrary l;
    void* xi = dlopen("libXi.so.6", RTLD_NOW | RTLD_LOCAL);
    l.loaded = Bind(xi, l.queryVersion, "XIQueryVersion") && Bind(xi, l.selectEvents, "XISelectEvents");
    return l;
  }();
  return library;
}

}  // namespace

// From version 2.1 the server sends raw motion also while another client grabs the pointer.
bool Connection::HasRawMotion() {
  const InputLibrary& xi = Input();
  int event = 0, error = 0;
  if (!xi.loaded || !XQueryExtension(dpy_, "XInputExtension", &xiOpcode_, &event, &error)) return false;
  int major = 2, minor = 1;
  return xi.queryVersion(dpy_, &major, &minor) == Success && (major > 2 || minor >= 1);
}

void Connection::WatchRawMotion(bool on) {
  unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
  if (on) XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  Input().selectEvents(dpy_, root_, &mask, 1);
  rawMotion_ = on ? RawMotion::Watched : RawMotion::Unwatched;
}

namespace {

// The monitor libraries are opened when the first window is placed, and only where they are
// installed: a desktop has them, a bare X client system may not, and the menu then centres on
// the whole screen. Xinerama's only where RandR cannot tell.
struct RandRLibrary {
  decltype(&XRRQueryExtension) queryExtension = nullptr;
  decltype(&XRRQueryVersion) queryVersion = nullptr;
  decltype(&XRRGetMonitors) getMonitors = nullptr;
  decltype(&XRRFreeMonitors) freeMonitors = nullptr;
  bool loaded = false;
};

struct XineramaLibrary {
  decltype(&XineramaQueryExtension) queryExtension = nullptr;
  decltype(&XineramaIsActive) isActive = nullptr;
  decltype(&XineramaQueryScreens) queryScreens = nullptr;
  bool loaded = false;
};

const RandRLibrary& RandR() {
  static const RandRLibrary library = [] {
    RandRLibrary l;
    void* randr = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
    l.loaded = Bind(randr, l.queryExtension, "XRRQueryExtension") &&
               Bind(randr, l.queryVersion, "XRRQueryVersion") &&
               Bind(randr, l.getMonitors, "XRRGetMonitors") && Bind(randr, l.freeMonitors, "XRRFreeMonitors");
    return l;
  }();
  return library;
}

const XineramaLibrary& Xinerama() {
  static const XineramaLibrary library = [] {
    XineramaLibrary l;
    void* xinerama = dlopen("libXinerama.so.1", RTLD_NOW | RTLD_LOCAL);
    l.loaded = Bind(xinerama, l.queryExtension, "XineramaQueryExtension") &&
               Bind(xinerama, l.isActive, "XineramaIsActive") &&
               Bind(xinerama, l.queryScreens, "XineramaQueryScreens");
    return l;
  }();
  return library;
}

}  // namespace

// Monitors can come and go while the program runs, so they are asked for each time; only
// which extension answers is kept.
std::vector<TRect> Connection::MonitorRects() {
  if (monitorSource_ == MonitorSource::Unasked) {
    const RandRLibrary& r = RandR();
    int event = 0, error = 0, major = 0, minor = 0;
    if (r.loaded && r.queryExtension(dpy_, &event, &error) && r.queryVersion(dpy_, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
      monitorSource_ = MonitorSource::RandR;
    } else if (Xinerama().loaded && Xinerama().queryExtension(dpy_, &event, &error)) {
      monitorSource_ = MonitorSource::Xinerama;
    } else {
      monitorSource_ = MonitorSource::Screen;
    }
  }
  std::vector<TRect> found;
  if (monitorSource_ == MonitorSource::RandR) {
    int count = 0;
    XRRMonitorInfo* monitors = RandR().getMonitors(dpy_, root_, True, &count);
    for (int i = 0; monitors && i < count; ++i) {
      const XRRMonitorInfo& r = monitors[i];
      found.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
      // The primary one first; where none is, the first.
      if (r.primary) std::rotate(found.begin(), found.end() - 1, found.end());
    }
    if (monitors) RandR().freeMonitors(monitors);
  } else if (monitorSource_ == MonitorSource::Xinerama && Xinerama().isActive(dpy_)) {
    int count = 0;
    XineramaScreenInfo* screens = Xinerama().queryScreens(dpy_, &count);
    for (int i = 0; screens && i < count; ++i) {
      found.push_back({screens[i].x_org, screens[i].y_org, screens[i].x_org + screens[i].width,
                       screens[i].y_org + screens[i].height});
    }
    if (screens) XFree(screens);
  }
  if (found.empty()) found.push_back({0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)});
  return found;
}

void Connection::Register(FormWindow* w) { windows_.push_back(w); }

void Connection::Unregister(FormWindow* w) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
}

void Connection::WatchForeign(::Window w, long mask) {
  foreign = {w, NextRequest(dpy_), 0};
  XSelectInput(dpy_, w, mask);
  foreign.last = NextRequest(dpy_) - 1;
  XSync(dpy_, False);
  foreign.window = None;
}

FormWindow* Connection::Find(::Window xid) const {
  for (FormWindow* w : windows_)
    if (w->Xid() == xid) return w;
  return nullptr;
}

::Cursor Connection::CursorFor(TCursor c) {
  if (c == TCursor::crDefault) return None;
  if (auto it = cursors_.find(c); it != cursors_.end()) return it->second;
  ::Cursor cursor = XCreateFontCursor(dpy_, c == TCursor::crHourGlass ? XC_watch : XC_hand2);
  cursors_.emplace(c, cursor);
  return cursor;
}

}  // namespace vcl::x11

namespace vcl::backend {

std::uint64_t Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

void ApplyCursor(TCursor cursor) {
  auto x = x11::Connection::Get();
  x->SetCurrentCursor(cursor);
  const ::Cursor shape = x->CursorFor(cursor);
  for (x11::FormWindow* w : x->Windows()) XDefineCursor(x->Dpy(), w->Xid(), shape);
  XFlush(x->Dpy());
}

TPoint CursorPos() {
  auto x = x11::Connection::Get();
  return x->Scale().ToLogical(x->Pointer());
}

std::vector<TMonitor> Monitors() {
  auto x = x11::Connection::Get();
  const DeviceScale scale = x->Scale();
  std::vector<TMonitor> monitors;
  for (const TRect& d : x->MonitorRects()) {
    monitors.push_back({{scale.ToLogical(d.Left), scale.ToLogical(d.Top), scale.ToLogical(d.Right),
                         scale.ToLogical(d.Bottom)},
                        d.Width(),
                        d.Height()});
  }
  return monitors;
}

int ScreenBitsPerPixel() {
  auto x = x11::Connection::Get();
  return DefaultDepth(x->Dpy(), x->ScreenNumber());
}

}  // namespace vcl::backend

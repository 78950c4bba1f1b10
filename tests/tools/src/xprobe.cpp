// xprobe: what the end-to-end tests ask of the X server, on the display of $DISPLAY.
//   xprobe pixels X Y W H   the root window's pixels in that rectangle, as a binary PPM (P6)
//   xprobe cursor           the cursor now shown: "<w>x<h> <xhot>,<yhot> <hash of its image>"
//   xprobe close WINDOW     sends WM_DELETE_WINDOW to the window, as a window manager's close
//                           box does (WINDOW in decimal or 0x-hex)
//   xprobe unframe          a window manager that puts each window that asks to be mapped into
//                           a frame and takes it out again and destroys the frame at once (all
//                           under a server grab, so the window hears of the frame only after it
//                           is gone); prints "managing" once it is, runs until killed
// Exit code 0 on success, 1 on a failure (with a line on stderr), 2 on bad usage.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
  std::fputs("usage: xprobe pixels X Y W H | cursor | close WINDOW | unframe\n", stderr);
  return 2;
}

unsigned Component(unsigned long pixel, unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

int Pixels(Display* dpy, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return Usage();
  const int screen = DefaultScreen(dpy);
  XImage* image = XGetImage(dpy, RootWindow(dpy, screen), x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) {
    std::fputs("xprobe: cannot read the rectangle\n", stderr);
    return 1;
  }
  Visual* visual = DefaultVisual(dpy, screen);
  std::printf("P6\n%d %d\n255\n", w, h);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      std::putchar(static_cast<int>(Component(p, visual->red_mask)));
      std::putchar(static_cast<int>(Component(p, visual->green_mask)));
      std::putchar(static_cast<int>(Component(p, visual->blue_mask)));
    }
  }
  XDestroyImage(image);
  return 0;
}

int CursorImage(Display* dpy) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(dpy, &event, &error)) {
    std::fputs("xprobe: the server has no XFIXES extension\n", stderr);
    return 1;
  }
  XFixesCursorImage* c = XFixesGetCursorImage(dpy);
  if (!c) {
    std::fputs("xprobe: no cursor image\n", stderr);
    return 1;
  }
  std::uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < c->width * c->height; ++i) {
    hash = (hash ^ static_cast<std::uint32_t>(c->pixels[i])) * 1099511628211ull;
  }
  std::printf("%dx%d %d,%d %016llx %s\n", c->width, c->height, c->xhot, c->yhot,
              static_cast<unsigned long long>(hash), c->name ? c->name : "");
  XFree(c);
  return 0;
}

int SendClose(Display* dpy, const char* id) {
  char* end = nullptr;
  const unsigned long window = std::strtoul(id, &end, 0);
  if (!end || *end != '\0' || window == 0) return Usage();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, window, False, NoEventMask, &e);
  XSync(dpy, False);
  return 0;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

int Unframe(Display* dpy) {
  XSetErrorHandler(IgnoreError);  // a window may go while it is handled
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(dpy, False);
  std::puts("managing");
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MapRequest) {
      const Window w = e.xmaprequest.window;
      XGrabServer(dpy);
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy, w, &a)) {
        const Window frame = XCreateSimpleWindow(dpy, root, a.x, a.y, static_cast<unsigned>(a.width),
                                                 static_cast<unsigned>(a.height), 0, 0, 0);
        XReparentWindow(dpy, w, frame, 0, 0);
        XReparentWindow(dpy, w, root, a.x, a.y);
        XDestroyWindow(dpy, frame);
      }
      XMapWindow(dpy, w);
      XUngrabServer(dpy);
      XSync(dpy, False);
    } else if (e.type == ConfigureRequest) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(dpy, r.window, static_cast<unsigned>(r.value_mask), &c);
      XSync(dpy, False);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fputs("xprobe: cannot open display\n", stderr);
    return 1;
  }
  int rc = 2;
  if (command == "pixels" && argc == 6) {
    rc = Pixels(dpy, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                std::atoi(argv[5]));
  } else if (command == "cursor" && argc == 2) {
    rc = CursorImage(dpy);
  } else if (command == "close" && argc == 3) {
    rc = SendClose(dpy, argv[2]);
  } else if (command == "unframe" && argc == 2) {
    rc = Unframe(dpy);
  } else {
    rc = Usage();
  }
  XCloseDisplay(dpy);
  return rc;
}

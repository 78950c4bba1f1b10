#include "platform/Capture.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/x11/Connection.h"
#include "platform/x11/Draw.h"

namespace platform {
namespace {

constexpr int kStartTimeoutMs = 10000;

pid_t& ServerPid() {
  static pid_t pid = 0;
  return pid;
}

// Runs at exit, after the program's X connection (opened later, so closed earlier) is gone.
void StopServer() {
  const pid_t pid = ServerPid();
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class ServerPixmap {
 public:
  ServerPixmap(Display* dpy, ::Window root, unsigned w, unsigned h, unsigned depth)
      : dpy_(dpy), pixmap_(XCreatePixmap(dpy, root, w, h, depth)) {}
  ~ServerPixmap() { XFreePixmap(dpy_, pixmap_); }
  ServerPixmap(const ServerPixmap&) = delete;
  ServerPixmap& operator=(const ServerPixmap&) = delete;
  Pixmap get() const { return pixmap_; }

 private:
  Display* dpy_;
  Pixmap pixmap_;
};

// The display number the server writes to its -displayfd once it accepts connections.
bool ReadDisplayNumber(int fd, std::string& number) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[16];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    number.append(chunk, static_cast<std::size_t>(n));
  }
  number.pop_back();
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

bool EnsureDisplay(std::string& error) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "no display, and no pipe to start Xvfb with";
    return false;
  }
  Fd readEnd(pipeFds[0]);
  Fd writeEnd(pipeFds[1]);
  const std::string fdText = std::to_string(pipeFds[1]);
  // Without -noreset the server resets when its last client leaves, and refuses connections
  // meanwhile: the probe below would be such a client.
  const char* argv[] = {"Xvfb",        "-displayfd", fdText.c_str(), "-screen",  "0",
                        "1024x768x24", "-nolisten",  "tcp",          "-noreset", nullptr};
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "no display, and Xvfb could not be started";
    return false;
  }
  if (pid == 0) {
    // The server goes when this program goes, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::fcntl(pipeFds[1], F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execvp("Xvfb", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ServerPid() = pid;
  std::atexit(StopServer);
  // Only the server may hold the write end, so that its end (or failure) ends the read.
  writeEnd.Reset();
  std::string number;
  if (!ReadDisplayNumber(readEnd.get(), number)) {
    error = "no display, and Xvfb did not start (is it installed?)";
    return false;
  }
  const std::string name = ":" + number;
  ::setenv("DISPLAY", name.c_str(), 1);
  Display* probe = XOpenDisplay(name.c_str());
  if (!probe) {
    error = "no display, and the private Xvfb on " + name + " does not answer";
    return false;
  }
  XCloseDisplay(probe);
  return true;
}

bool CaptureWindow(vcl::TForm& form, int& width, int& height, std::vector<unsigned char>& rgb) {
  width = form.ClientWidth();
  height = form.ClientHeight();
  if (width <= 0 || height <= 0) return false;
  auto x = vcl::x11::Connection::Get();
  Display* dpy = x->Dpy();
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);

  const ServerPixmap pixmap(dpy, x->Root(), w, h, static_cast<unsigned>(x->Depth()));
  std::unique_ptr<XftDraw, decltype(&XftDrawDestroy)> draw(
      XftDrawCreate(dpy, pixmap.get(), x->Vis(), x->Colors()), &XftDrawDestroy);
  if (!draw) return false;
  XGCValues values{};
  values.graphics_exposures = False;
  const auto freeGc = [dpy](GC gc) { XFreeGC(dpy, gc); };
  std::unique_ptr<std::remove_pointer_t<GC>, decltype(freeGc)> gc(
      XCreateGC(dpy, pixmap.get(), GCGraphicsExposures, &values), freeGc);

  const vcl::TRect all{0, 0, width, height};
  vcl::x11::BufferCanvas canvas(*x, pixmap.get(), draw.get(), gc.get(), all);
  form.Paint(canvas, all);

  const auto destroyImage = [](XImage* i) { XDestroyImage(i); };
  std::unique_ptr<XImage, decltype(destroyImage)> image(
      XGetImage(dpy, pixmap.get(), 0, 0, w, h, AllPlanes, ZPixmap), destroyImage);
  if (!image) return false;
  const Visual* visual = x->Vis();
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  unsigned char* out = rgb.data();
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const unsigned long pixel = XGetPixel(image.get(), col, row);
      *out++ = Channel(pixel, visual->red_mask);
      *out++ = Channel(pixel, visual->green_mask);
      *out++ = Channel(pixel, visual->blue_mask);
    }
  }
  return true;
}

}  // namespace platform

#include "platform/x11/Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Codepage.h"
#include "platform/x11/Accessible.h"
#include "platform/x11/Draw.h"
#include "platform/x11/Instance.h"
#include "platform/x11/MessageBox.h"

namespace vcl::x11 {
namespace {

// X reports single presses only; a second press this soon and this near on the same window is
// a double click, as on Windows.
constexpr Time kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

struct InputState {
  ::Window pressedWindow = 0;  // a press was handed to its form; its release follows it there
  ::Window lastPressWindow = 0;
  Time lastPressTime = 0;
  int lastPressX = 0, lastPressY = 0;
  bool pairable = false;  // the last press may become the first half of a double click
  std::vector<FormWindow*> messageBoxes;  // open boxes, the newest last
  // Keys held down: a press of one of them is the keyboard's repeat. Forgotten when a window
  // of ours takes the focus, as a release typed into another program never reaches us.
  std::vector<unsigned> keysDown;
};

// Never destroyed: the forms are objects of the program's own whose windows may outlive any
// static of this file when the program ends through exit().
InputState& Input() {
  static InputState& state = *new InputState;
  return state;
}

bool TakesInput(const FormWindow& w) {
  const auto& boxes = Input().messageBoxes;
  return w.Enabled() && (boxes.empty() || boxes.back() == &w);
}

// The window that takes the keyboard now: the newest message box, else the active form.
FormWindow* KeyboardWindow() {
  const auto& boxes = Input().messageBoxes;
  if (!boxes.empty()) return boxes.back();
  TForm* active = Application.ActiveForm();
  if (!active || !active->Visible() || !active->Native()) return nullptr;
  auto* w = static_cast<FormWindow*>(active->Native());
  return TakesInput(*w) ? w : nullptr;
}

// Motif window manager hints: which frame decorations and window functions a window has.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16;

void SetUtf8Property(Display* dpy, ::Window w, Atom property, Atom type, const std::string& s) {
  XChangeProperty(dpy, w, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

int KeyOf(XKeyEvent& e) {
  char buffer[8];
  KeySym sym = NoSymbol;
  const int n = XLookupString(&e, buffer, sizeof buffer, &sym, nullptr);
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter: return TForm::KeyEnter;
    case XK_Escape: return TForm::KeyEscape;
    case XK_space:
    case XK_KP_Space: return TForm::KeySpace;
    case XK_Tab: return (e.state & ShiftMask) != 0 ? TForm::KeyBackTab : TForm::KeyTab;
    case XK_ISO_Left_Tab: return TForm::KeyBackTab;
    case XK_Up:
    case XK_KP_Up: return TForm::KeyUp;
    case XK_Down:
    case XK_KP_Down: return TForm::KeyDown;
    default: break;
  }
  if (n == 1 && static_cast<unsigned char>(buffer[0]) >= 0x20 && buffer[0] != 0x7F) {
    return static_cast<unsigned char>(buffer[0]);
  }
  return 0;
}

// Returns true when the event was input handed to a form.
bool Dispatch(Connection& x, XEvent& e) {
  if (x.TakeRawMotion(e) || TakeInstanceRequest(x, e)) return false;
  FormWindow* w = x.Find(e.xany.window);
  if (!w) {
    if (e.type == ConfigureNotify) {
      for (FormWindow* framed : x.Windows()) {
        if (framed->Frame() == e.xconfigure.window) framed->Relocate();
      }
    }
    return false;
  }
  InputState& input = Input();
  switch (e.type) {
    case MotionNotify:
      x.PointerMoved();
      if (TakesInput(*w)) {
        w->Form().DispatchMouseMove(w->Scale().ToLogical(e.xmotion.x), w->Scale().ToLogical(e.xmotion.y));
      }
      return false;
    case EnterNotify:
    case LeaveNotify:
      x.PointerCrossed(e.type == EnterNotify);
      if (TakesInput(*w)) {
        w->Form().DispatchMouseMove(w->Scale().ToLogical(e.xcrossing.x), w->Scale().ToLogical(e.xcrossing.y));
      }
      return false;
    case MapNotify:
      // A window of ours takes the keyboard when it appears, also where no window manager
      // hands it over; one that takes no input now (behind a modal one) leaves it where it is.
      if (e.xmap.event == w->Xid() && TakesInput(*w)) {
        XSetInputFocus(x.Dpy(), w->Xid(), RevertToParent, CurrentTime);
      }
      return false;
    case Expose:
      w->InvalidateDevice({e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                     e.xexpose.y + e.xexpose.height});
      return false;
    case ConfigureNotify:
      w->Configured(e.xconfigure);
      return false;
    case ReparentNotify:
      if (e.xreparent.window == w->Xid()) w->Reparented(e.xreparent.parent);
      return false;
    case ButtonPress: {
      if (e.xbutton.button != Button1) return false;
      if (!TakesInput(*w)) {
        input.pairable = false;
        return false;
      }
      const bool doubleClick =
          input.pairable && input.lastPressWindow == w->Xid() &&
          e.xbutton.time - input.lastPressTime <= kDoubleClickMs &&
          std::abs(e.xbutton.x - input.lastPressX) <= kDoubleClickDistance &&
          std::abs(e.xbutton.y - input.lastPressY) <= kDoubleClickDistance;
      input.pairable = !doubleClick;
      input.lastPressWindow = w->Xid();
      input.lastPressTime = e.xbutton.time;
      input.lastPressX = e.xbutton.x;
      input.lastPressY = e.xbutton.y;
      input.pressedWindow = w->Xid();
      w->Form().DispatchMouseDown(w->Scale().ToLogical(e.xbutton.x),
                                  w->Scale().ToLogical(e.xbutton.y), doubleClick);
      return true;
    }
    case ButtonRelease:
      // A release always follows its press to the same window, also when the window was
      // disabled in between: the form then lets go of a pressed button without clicking it.
      if (e.xbutton.button != Button1 || input.pressedWindow != w->Xid()) return false;
      input.pressedWindow = 0;
      w->Form().DispatchMouseUp(w->Scale().ToLogical(e.xbutton.x),
                                w->Scale().ToLogical(e.xbutton.y));
      return true;
    case KeyPress: {
      FormWindow* target = w;
      if (!TakesInput(*w)) {
        // Keys typed while a modal window or box is coming up reach the window that takes
        // input now, as Windows gives type-ahead to the window that has the focus by then.
        target = KeyboardWindow();
        if (!target) return false;
      }
      auto& down = input.keysDown;
      const bool repeat = std::find(down.begin(), down.end(), e.xkey.keycode) != down.end();
      if (!repeat) down.push_back(e.xkey.keycode);
      const int key = KeyOf(e.xkey);
      if (key == 0) return false;
      const bool alt = (e.xkey.state & Mod1Mask) != 0;
      TForm& form = target->Form();
      const bool used = form.DispatchKey(key, alt, repeat);
      if (!used && target->MessageBox() &&
          (key == TForm::KeyEscape || key == TForm::KeyEnter || key == TForm::KeySpace)) {
        form.Close();
      }
      return true;
    }
    case KeyRelease: {
      // Without detectable auto-repeat the server sends each repeat as a release and a press
      // of the same moment; the key stays down.
      if (XEventsQueued(x.Dpy(), QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(x.Dpy(), &next);
        if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
            next.xkey.time == e.xkey.time) {
          return false;
        }
      }
      auto& down = input.keysDown;
      down.erase(std::remove(down.begin(), down.end(), e.xkey.keycode), down.end());
      return false;
    }
    case FocusIn:
      input.keysDown.clear();
      return false;
    case ClientMessage:
      if (e.xclient.message_type == x.Names().wmProtocols && e.xclient.format == 32 &&
          static_cast<Atom>(e.xclient.data.l[0]) == x.Names().wmDeleteWindow) {
        if (!TakesInput(*w)) return false;
        w->Form().Close();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

FormWindow::FormWindow(TForm& form, std::shared_ptr<Connection> x, bool messageBox)
    : form_(form), x_(std::move(x)), messageBox_(messageBox) {
  Display* dpy = x_->Dpy();
  const DeviceScale scale = x_->Scale();
  left_ = scale.ToDevice(form.Left());
  top_ = scale.ToDevice(form.Top());
  width_ = std::max(1, scale.ToDevice(form.ClientWidth()));
  height_ = std::max(1, scale.ToDevice(form.ClientHeight()));

  XSetWindowAttributes attributes{};
  attributes.colormap = x_->Colors();
  attributes.border_pixel = 0;
  attributes.background_pixmap = None;  // the back buffer paints every pixel
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                          FocusChangeMask | StructureNotifyMask |
                          EnterWindowMask | LeaveWindowMask | PointerMotionMask |
                          PointerMotionHintMask;
  xid_ = XCreateWindow(dpy, x_->Root(), left_, top_, static_cast<unsigned>(width_),
                       static_cast<unsigned>(height_), 0, x_->Depth(), InputOutput, x_->Vis(),
                       CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask,
                       &attributes);
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = UniqueGc(dpy, XCreateGC(dpy, xid_, GCGraphicsExposures, &values));

  const std::string& title = Application.Title();
  std::string instance = title.empty() ? "start" : title;
  std::string className = "Cdstart";
  XClassHint classHint{instance.data(), className.data()};
  XSetClassHint(dpy, xid_, &classHint);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(dpy, xid_, &wmHints);
  Atom protocols[] = {x_->Names().wmDeleteWindow};
  XSetWMProtocols(dpy, xid_, protocols, 1);

  // The window manager pairs _NET_WM_PID with the machine name to find the process.
  long pid = static_cast<long>(getpid());
  XChangeProperty(dpy, xid_, x_->Names().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    char* list[] = {host};
    XTextProperty machine;
    if (XStringListToTextProperty(list, 1, &machine)) {
      XSetWMClientMachine(dpy, xid_, &machine);
      XFree(machine.value);
    }
  }

  SetDecorations();
  SetIcon();
  SetBounds(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight());
  XDefineCursor(dpy, xid_, x_->CursorFor(x_->CurrentCursor()));
  x_->Register(this);
  if (messageBox_) Input().messageBoxes.push_back(this);
}

FormWindow::~FormWindow() {
  auto& boxes = Input().messageBoxes;
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
  x_->Unregister(this);
  x_->PointerCrossed(false);  // a destroyed window reports no leaving
  FreeBuffer();
  gc_ = {};
  XDestroyWindow(x_->Dpy(), xid_);
  XFlush(x_->Dpy());
}

void FormWindow::SetDecorations() {
  Display* dpy = x_->Dpy();
  long hints[5] = {kMwmHintsDecorations, 0, 0, 0, 0};
  if (form_.BorderStyle() == TBorderStyle::bsDialog) {
    hints[0] = kMwmHintsFunctions | kMwmHintsDecorations;
    hints[1] = kMwmFuncMove | kMwmFuncClose;
    hints[2] = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu;
    Atom type = x_->Names().netWmWindowTypeDialog;
    XChangeProperty(dpy, xid_, x_->Names().netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
  }
  XChangeProperty(dpy, xid_, x_->Names().motifHints, x_->Names().motifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  if (messageBox_) {
    Atom above = x_->Names().netWmStateAbove;
    XChangeProperty(dpy, xid_, x_->Names().netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&above), 1);
  }
}

void FormWindow::SetIcon() {
  const TPicture& icon = form_.Icon();
  if (icon.Empty()) return;
  // Cardinals are longs on the client side, whatever their width on the wire.
  std::vector<unsigned long> data;
  data.reserve(2 + static_cast<std::size_t>(icon.Width()) * icon.Height());
  data.push_back(static_cast<unsigned long>(icon.Width()));
  data.push_back(static_cast<unsigned long>(icon.Height()));
  const std::uint8_t* p = icon.Pixels().data();
  for (int i = 0; i < icon.Width() * icon.Height(); ++i, p += 3) {
    data.push_back(0xFF000000ul | (static_cast<unsigned long>(p[0]) << 16) |
                   (static_cast<unsigned long>(p[1]) << 8) | p[2]);
  }
  XChangeProperty(x_->Dpy(), xid_, x_->Names().netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void FormWindow::MakeBuffer() {
  Display* dpy = x_->Dpy();
  buffer_ = XCreatePixmap(dpy, xid_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                          static_cast<unsigned>(x_->Depth()));
  x_->AwaitFontSetUp();
  draw_ = XftDrawCreate(dpy, buffer_, x_->Vis(), x_->Colors());
}

void FormWindow::FreeBuffer() {
  if (draw_) XftDrawDestroy(draw_);
  if (buffer_) XFreePixmap(x_->Dpy(), buffer_);
  draw_ = nullptr;
  buffer_ = 0;
}

void FormWindow::SetBounds(int logicalLeft, int logicalTop, int logicalWidth, int logicalHeight) {
  Display* dpy = x_->Dpy();
  const DeviceScale scale = x_->Scale();
  const int left = scale.ToDevice(logicalLeft);
  const int top = scale.ToDevice(logicalTop);
  const int width = std::max(1, scale.ToDevice(logicalWidth));
  const int height = std::max(1, scale.ToDevice(logicalHeight));
  const bool resized = !buffer_ || width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // The windows have a fixed size; the program places them itself.
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize;
  hints->x = left;
  hints->y = top;
  hints->width = hints->min_width = hints->max_width = width;
  hints->height = hints->min_height = hints->max_height = height;
  XSetWMNormalHints(dpy, xid_, hints);
  XFree(hints);
  XMoveResizeWindow(dpy, xid_, left, top, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  if (resized) {
    // Made again at the next paint: a window that is not shown yet (or never) needs none.
    FreeBuffer();
    InvalidateDevice({0, 0, width_, height_});
  }
}

void FormWindow::SetCaption(const std::string& caption) {
  Display* dpy = x_->Dpy();
  const std::string utf8 = platform::Utf8FromAnsi(caption);
  // Windows-1252 is Latin-1 outside 0x80 to 0x9F, so most captions go out as plain STRING.
  const bool latin1 = std::none_of(caption.begin(), caption.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b < 0xA0;
  });
  if (latin1) {
    SetUtf8Property(dpy, xid_, XA_WM_NAME, XA_STRING, caption);
  } else {
    SetUtf8Property(dpy, xid_, XA_WM_NAME, x_->Names().utf8String, utf8);
  }
  SetUtf8Property(dpy, xid_, x_->Names().netWmName, x_->Names().utf8String, utf8);
}

void FormWindow::Show() {
  Display* dpy = x_->Dpy();
  TForm* main = Application.MainForm();
  if (main && main != &form_ && main->Native()) {
    XSetTransientForHint(dpy, xid_, static_cast<FormWindow*>(main->Native())->Xid());
  }
  // The focus can lie on a window of ours only while one is shown; the first window shown
  // need not wait for the server's answer.
  focusBefore_ = None;
  const auto shown = [](const FormWindow* w) { return w->shown_; };
  if (std::any_of(x_->Windows().begin(), x_->Windows().end(), shown)) {
    int revert;
    XGetInputFocus(dpy, &focusBefore_, &revert);
  }
  XMapRaised(dpy, xid_);
  // Some window managers place a newly mapped window themselves.
  XMoveWindow(dpy, xid_, left_, top_);
  shown_ = true;
  InvalidateDevice({0, 0, width_, height_});
}

// The keyboard focus goes back to the window of ours that had it before this one was shown,
// as it does to an owner window on Windows; otherwise it would fall to the root window.
void FormWindow::Hide() {
  Display* dpy = x_->Dpy();
  ::Window focus;
  int revert;
  XGetInputFocus(dpy, &focus, &revert);
  XWithdrawWindow(dpy, xid_, x_->ScreenNumber());
  x_->PointerCrossed(false);  // until the window beneath reports the pointer
  shown_ = false;
  if (focus == xid_ && focusBefore_ != xid_ && x_->Find(focusBefore_)) {
    XSetInputFocus(dpy, focusBefore_, RevertToParent, CurrentTime);
  }
}

void FormWindow::Invalidate(const TRect& r) { InvalidateDevice(x_->Scale().ToDevice(r)); }

void FormWindow::InvalidateDevice(const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (damage_.Width() <= 0 || damage_.Height() <= 0) {
    damage_ = r;
  } else {
    damage_ = {std::min(damage_.Left, r.Left), std::min(damage_.Top, r.Top),
               std::max(damage_.Right, r.Right), std::max(damage_.Bottom, r.Bottom)};
  }
}

// A window manager that puts a frame around the window reports the moves of the frame in
// synthetic events with the window's place on the root window (the ICCCM's rule); a real
// event gives the place within the parent, which is the frame then, so it is asked for.
void FormWindow::Configured(const XConfigureEvent& e) {
  int left = e.x, top = e.y;
  if (!e.send_event) {
    Relocate();
    return;
  }
  MovedTo(left, top);
}

// weston's window manager moves its frames without telling the windows inside.
void FormWindow::Reparented(::Window parent) {
  frame_ = parent == x_->Root() ? 0 : parent;
  if (frame_) x_->WatchForeign(frame_, StructureNotifyMask);
  Relocate();
}

void FormWindow::Relocate() {
  int left = 0, top = 0;
  ::Window child;
  if (XTranslateCoordinates(x_->Dpy(), xid_, x_->Root(), 0, 0, &left, &top, &child)) MovedTo(left, top);
}

void FormWindow::MovedTo(int left, int top) {
  if (left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  const DeviceScale scale = x_->Scale();
  form_.MovedTo(scale.ToLogical(left), scale.ToLogical(top));
}

void FormWindow::BringToFront() {
  Display* dpy = x_->Dpy();
  XRaiseWindow(dpy, xid_);
  // Asked without looking first whether the window is viewable, which would wait for the
  // server: the server refuses the focus of a window not yet viewable, and that refusal is
  // dropped (Connection.cpp).
  XSetInputFocus(dpy, xid_, RevertToParent, CurrentTime);
}

void FormWindow::PaintDamage() {
  if (!shown_) return;
  const TRect area = damage_.Intersect({0, 0, width_, height_});
  damage_ = {};
  if (area.Empty()) return;
  if (!buffer_) MakeBuffer();
  const DeviceScale scale = x_->Scale();
  BufferCanvas canvas(*x_, buffer_, draw_, gc_.get(), area, scale);
  form_.Paint(canvas, scale.CoverOf(area));
  XCopyArea(x_->Dpy(), buffer_, xid_, gc_.get(), area.Left, area.Top, static_cast<unsigned>(area.Width()),
            static_cast<unsigned>(area.Height()), area.Left, area.Top);
}

}  // namespace vcl::x11

namespace vcl::backend {

std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form) {
  const bool messageBox = dynamic_cast<x11::MessageForm*>(&form) != nullptr;
  return std::make_unique<x11::FormWindow>(form, x11::Connection::Get(), messageBox);
}

bool WaitAndDispatch(std::uint64_t until) {
  auto x = x11::Connection::Get();
  Display* dpy = x->Dpy();
  x->NextPass();
  // Marks the end of the pass whichever way it ends.
  struct PassEnd {
    x11::Connection& x;
    ~PassEnd() { x.PassEnded(); }
  } passEnd{*x};
  for (x11::FormWindow* w : x->Windows()) w->PaintDamage();
  // XPending sends what the paints queued and reads what has arrived. A wait that ends without
  // input leaves nothing to read: the menu idles between timer ticks, and each look at the
  // connection would cost it a system call. Nor is there anything to send or read when the
  // last wait ended with the connection silent and nothing has been asked of the server since
  // (no request, a round trip among them, and no event taken into Xlib's queue): an idle tick
  // then goes straight back to the wait, without the look's two system calls.
  static std::optional<std::pair<unsigned long, unsigned long>> silentAt;
  const auto mark = [dpy] { return std::make_pair(NextRequest(dpy), LastKnownRequestProcessed(dpy)); };
  const bool silent = silentAt == mark() && QLength(dpy) == 0;
  silentAt.reset();
  if (silent || XPending(dpy) == 0) {
    int timeout = -1;
    if (until != UINT64_MAX) {
      const std::uint64_t now = Now();
      timeout = until <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(until - now, INT_MAX));
    }
    const bool readable = x11::readers::Wait(*x, timeout);
    if (!readable) silentAt = mark();
    if (x11::readers::RunAction() || !readable) return false;
  }
  // One input event per call, as a Windows message loop takes one message at a time: the
  // caller's loop checks whether a modal showing has ended before the next input arrives.
  XEvent e;
  while (!Application.Terminated() && XPending(dpy) > 0) {
    XNextEvent(dpy, &e);
    if (x11::Dispatch(*x, e)) return !Application.Terminated() && XPending(dpy) > 0;
  }
  return false;
}

}  // namespace vcl::backend

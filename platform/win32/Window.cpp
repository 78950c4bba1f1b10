// Windows and events for the Win32 back-end: one top-level window per form, the event loop,
// message boxes, the cursor and the screen.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/Backend.h"
#include "platform/win32/Accessible.h"
#include "platform/win32/Draw.h"
#include "platform/windows/Win32.h"

namespace win32 {
namespace {

constexpr char kFormClass[] = "cdstartForm";
constexpr char kHelperClass[] = "cdstartTimers";
constexpr UINT_PTR kForeignLoopTimer = 1;

// The scale the screen's logical coordinates (the pointer, the screen's size) are given in:
// the main window's, so that its rules see the pointer and the window in the same units.
vcl::DeviceScale& ScreenScale() {
  static vcl::DeviceScale scale = ScaleOf(nullptr);
  return scale;
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

vcl::TCursor& AppCursor() {
  static vcl::TCursor cursor = vcl::TCursor::crDefault;
  return cursor;
}

HCURSOR CursorHandle(vcl::TCursor c) {
  switch (c) {
    case vcl::TCursor::crHourGlass: return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    case vcl::TCursor::crHandPoint: return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    case vcl::TCursor::crDefault: break;
  }
  return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
}

// --- timers inside loops that are not ours ------------------------------------------------------
// MessageBoxA and the system's move loop of a dialog run message loops of their own, which
// never return to the framework's scheduler. While one runs, a system timer on a hidden
// window fires the framework's due timers.
class ForeignLoops {
 public:
  static ForeignLoops& Get() {
    static ForeignLoops loops;
    return loops;
  }
  void Enter() {
    if (depth_++ == 0) Arm();
  }
  void Leave() {
    if (depth_ > 0 && --depth_ == 0 && window_) ::KillTimer(window_.get(), kForeignLoopTimer);
  }

 private:
  ForeignLoops() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kHelperClass;
    ::RegisterClassExA(&wc);
    window_.reset(::CreateWindowExA(0, kHelperClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr));
  }

  void Arm() {
    if (!window_) return;
    const std::uint64_t now = vcl::backend::Now();
    const std::uint64_t due = vcl::Application.NextTimerDue();
    std::uint64_t delay = due == std::numeric_limits<std::uint64_t>::max() ? 1000
                          : due > now                                       ? due - now
                                                                            : 0;
    delay = std::clamp<std::uint64_t>(delay, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    ::SetTimer(window_.get(), kForeignLoopTimer, static_cast<UINT>(delay), nullptr);
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kForeignLoopTimer) {
      ForeignLoops& loops = Get();
      if (loops.depth_ == 0) {
        ::KillTimer(hwnd, kForeignLoopTimer);
        return 0;
      }
      vcl::Application.FireDueTimers();
      if (loops.depth_ > 0) loops.Arm();
      return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
  }

  UniqueWindow window_;
  int depth_ = 0;
};

class ForeignLoop {
 public:
  ForeignLoop() { ForeignLoops::Get().Enter(); }
  ~ForeignLoop() { ForeignLoops::Get().Leave(); }
  ForeignLoop(const ForeignLoop&) = delete;
  ForeignLoop& operator=(const ForeignLoop&) = delete;
};

// --- form windows -------------------------------------------------------------------------------
class FormWindow : public vcl::NativeWindow {
 public:
  explicit FormWindow(vcl::TForm& form);
  // Messages that arrive while the window is destroyed no longer reach the form.
  ~FormWindow() override {
    if (hwnd_) ::SetWindowLongPtrA(hwnd_.get(), GWLP_USERDATA, 0);
  }
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  void SetBounds(int left, int top, int width, int height) override;
  void SetCaption(const std::string& caption) override { ::SetWindowTextA(hwnd_.get(), caption.c_str()); }
  void Show() override { ::ShowWindow(hwnd_.get(), SW_SHOW); }
  void Hide() override { ::ShowWindow(hwnd_.get(), SW_HIDE); }
  void Invalidate(const vcl::TRect& logical) override {
    const vcl::TRect r = scale_.ToDevice(logical);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::InvalidateRect(hwnd_.get(), &rc, FALSE);
  }
  void SetEnabled(bool enabled) override;
  void BringToFront() override;
  void AccessibleFocusChanged(int index) override { AccessibleLink::FocusChanged(hwnd_.get(), index); }
  HWND Handle() const { return hwnd_.get(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void PaintNow();
  void Place(int left, int top, int width, int height);
  void TakeScale(vcl::DeviceScale scale);

  vcl::TForm& form_;
  vcl::DeviceScale scale_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  UniqueIcon icon_;
  AccessibleLink accessible_;
  bool trackingLeave_ = false;
  UniqueWindow hwnd_;
};

void RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  // The program's own icon, resource 1, where the executable carries one.
  wc.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.lpszClassName = kFormClass;
  registered = ::RegisterClassExA(&wc) != 0;
}

// Without its window a form can neither show itself nor be closed, and the program would run on
// unseen: it ends instead, saying why on its standard error where it has one (a console, a
// pipe), else in a message box, as a program linked for the Windows subsystem has none.
[[noreturn]] void CannotCreateWindow(const vcl::TForm& form, DWORD error) {
  const std::string text = "cannot create the window \"" + form.Caption() + "\": " + SystemMessage(error) +
                           " (error " + std::to_string(error) + ")";
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  const std::string line = text + "\n";
  if (err == nullptr || err == INVALID_HANDLE_VALUE ||
      !::WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
    ::MessageBoxA(nullptr, text.c_str(), vcl::Application.Title().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
  std::exit(1);
}

FormWindow::FormWindow(vcl::TForm& form) : form_(form) {
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  RegisterFormClass(instance, Proc);
  if (form.BorderStyle() == vcl::TBorderStyle::bsDialog) {
    style_ = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    exStyle_ = WS_EX_DLGMODALFRAME;
  } else {
    style_ = WS_POPUP;
  }
  // The other windows belong to the main window, so the program has one taskbar button and
  // its dialogs stay above it.
  HWND owner = nullptr;
  vcl::TForm* main = vcl::Application.MainForm();
  if (main && main != &form && main->Native())
    owner = static_cast<FormWindow*>(main->Native())->Handle();
  scale_ = ScaleOf(nullptr);
  RECT rc{0, 0, scale_.ToDevice(form.ClientWidth()), scale_.ToDevice(form.ClientHeight())};
  ::AdjustWindowRectEx(&rc, style_, FALSE, exStyle_);
  HWND hwnd = ::CreateWindowExA(exStyle_, kFormClass, form.Caption().c_str(), style_,
                                scale_.ToDevice(form.Left()), scale_.ToDevice(form.Top()),
                                rc.right - rc.left, rc.bottom - rc.top, owner, nullptr, instance,
                                this);
  if (!hwnd) CannotCreateWindow(form, ::GetLastError());
  hwnd_.reset(hwnd);
  // The monitor the window came up on may have a resolution of its own.
  if (hwnd) {
    const vcl::DeviceScale own = ScaleOf(hwnd);
    if (own.Factor != scale_.Factor) {
      TakeScale(own);
      form.ScaleChanged();
      SetBounds(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight());
    } else {
      TakeScale(own);
    }
  }
  icon_ = IconFrom(form.Icon());
  if (icon_) {
    ::SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
  }
}

void FormWindow::TakeScale(vcl::DeviceScale scale) {
  scale_ = scale;
  if (&form_ == vcl::Application.MainForm() || !vcl::Application.MainForm()) ScreenScale() = scale;
}

// The framework's sizes are client sizes; the frame of a dialog is added around them.
void FormWindow::SetBounds(int left, int top, int width, int height) {
  Place(scale_.ToDevice(left), scale_.ToDevice(top), scale_.ToDevice(width),
        scale_.ToDevice(height));
}

void FormWindow::Place(int left, int top, int width, int height) {
  RECT rc{0, 0, width, height};
  ::AdjustWindowRectEx(&rc, style_, FALSE, exStyle_);
  ::SetWindowPos(hwnd_.get(), nullptr, left, top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The system lets a program take the foreground, and with it the keyboard, only by its rules
// (it was started by the user's action, for one); where it refuses, the taskbar button
// flashes until the user turns to the window.
void FormWindow::BringToFront() {
  HWND hwnd = hwnd_.get();
  ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (::SetForegroundWindow(hwnd) || ::GetForegroundWindow() == hwnd) {
    ::SetFocus(hwnd);
    return;
  }
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = hwnd;
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  ::FlashWindowEx(&flash);
}

// A modal window is hidden while the windows it disabled are still disabled, so the system
// activates none of ours; the first of them enabled again while visible takes the activation
// back, as the window the user returns to.
void FormWindow::SetEnabled(bool enabled) {
  HWND hwnd = hwnd_.get();
  ::EnableWindow(hwnd, enabled ? TRUE : FALSE);
  if (enabled && ::IsWindowVisible(hwnd) && !::IsWindowVisible(::GetActiveWindow())) {
    ::SetActiveWindow(hwnd);
    ::SetForegroundWindow(hwnd);
  }
}

LRESULT CALLBACK FormWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  if (!self || msg == WM_NCCREATE || msg == WM_NCDESTROY) return ::DefWindowProcA(hwnd, msg, wp, lp);
  return self->OnMessage(hwnd, msg, wp, lp);
}

int KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_UP: return vcl::TForm::KeyUp;
    case VK_DOWN: return vcl::TForm::KeyDown;
    case VK_TAB: return ::GetKeyState(VK_SHIFT) < 0 ? vcl::TForm::KeyBackTab : vcl::TForm::KeyTab;
    default: return 0;
  }
}

// hwnd is the window's handle also while CreateWindowExA has not yet returned it.
LRESULT FormWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const int x = scale_.ToLogical(static_cast<short>(LOWORD(lp)));
  const int y = scale_.ToLogical(static_cast<short>(HIWORD(lp)));
  switch (msg) {
    case WM_PAINT:
      PaintNow();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_MOUSEMOVE:
      // The system reports a move over the window only; its leaving, however fast the pointer
      // goes onto another window, it reports once asked to, one leave per request.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
      }
      form_.DispatchMouseMove(x, y);
      return 0;
    case WM_MOUSELEAVE: {
      trackingLeave_ = false;
      POINT p{};
      if (::GetCursorPos(&p) && ::ScreenToClient(hwnd, &p)) {
        form_.DispatchMouseMove(scale_.ToLogical(static_cast<int>(p.x)), scale_.ToLogical(static_cast<int>(p.y)));
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      form_.DispatchMouseDown(x, y, msg == WM_LBUTTONDBLCLK);
      // A pressed push button gets its release also outside the window. Only then: a press
      // that opened a modal window must not keep the pointer to this one.
      if (form_.HoldsPress()) ::SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      form_.DispatchMouseUp(x, y);
      return 0;
    // Bit 30 of a key's lParam: the key was down already, this is the keyboard's repeat.
    case WM_KEYDOWN:
      if (int key = KeyOf(wp); key != 0 && form_.DispatchKey(key, false, (lp & (1 << 30)) != 0)) return 0;
      break;
    case WM_CHAR:
      if (wp == '\t') return 0;  // Tab came as its key already
      if (form_.DispatchKey(static_cast<int>(wp & 0xFF), false, (lp & (1 << 30)) != 0)) return 0;
      break;
    case WM_GETOBJECT:
      return accessible_.Answer(form_, hwnd, wp, lp);
    case kAccessibleActionMessage:
      form_.AccessibleAction(static_cast<int>(wp));
      return 0;
    case WM_SYSCHAR:
      if (form_.DispatchKey(static_cast<int>(wp & 0xFF), true)) return 0;
      break;
    case WM_CLOSE:
      // Closing is the framework's decision (end the program, end a modal showing or hide).
      form_.Close();
      return 0;
    case WM_SETCURSOR:
      if (const short hit = static_cast<short>(LOWORD(lp)); hit == HTCLIENT || hit == HTERROR) {
        // A press on a window that a modal one disables still gets the system's beep.
        if (hit == HTERROR && HIWORD(lp) != WM_MOUSEMOVE) ::DefWindowProcA(hwnd, msg, wp, lp);
        ::SetCursor(CursorHandle(AppCursor()));
        return TRUE;
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      // Moved by anyone: the user, the program itself, or Windows when a display goes away.
      // The default handling then sends WM_MOVE and WM_SIZE.
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!(pos->flags & SWP_NOMOVE)) {
        form_.MovedTo(scale_.ToLogical(pos->x), scale_.ToLogical(pos->y));
      }
      break;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another resolution: the system's suggested place and the
      // window's layout at the new scale, all of it drawn again.
      TakeScale(vcl::DeviceScale::FromDpi(LOWORD(wp)));
      form_.ScaleChanged();
      const auto* suggested = reinterpret_cast<const RECT*>(lp);
      Place(suggested->left, suggested->top, scale_.ToDevice(form_.ClientWidth()),
            scale_.ToDevice(form_.ClientHeight()));
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
      ForeignLoops::Get().Enter();
      break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      ForeignLoops::Get().Leave();
      break;
    default:
      break;
  }
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

// Paints into a bitmap of the invalid area and copies it at once, so nothing flickers.
void FormWindow::PaintNow() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_.get(), &ps);
  if (!dc) return;
  const vcl::TRect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  if (area.Width() > 0 && area.Height() > 0) {
    UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    UniqueBitmap bitmap(::CreateCompatibleBitmap(dc, area.Width(), area.Height()));
    if (memory && bitmap) {
      SelectedObject selected(memory.get(), bitmap.get());
      ::SetViewportOrgEx(memory.get(), -area.Left, -area.Top, nullptr);
      GdiCanvas canvas(memory.get(), area, scale_);
      form_.Paint(canvas, scale_.CoverOf(area));
      ::BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), memory.get(), area.Left,
               area.Top, SRCCOPY);
    }
  }
  ::EndPaint(hwnd_.get(), &ps);
}

std::uint64_t PerformanceFrequency() {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return static_cast<std::uint64_t>(f.QuadPart);
}

}  // namespace
}  // namespace win32

namespace win32 {
namespace {

// The message box being opened: the form it opens over, and the hook that places it.
struct BoxPlacingState {
  const vcl::TForm* form = nullptr;
  HHOOK hook = nullptr;
};
BoxPlacingState& BoxPlacing() {
  static BoxPlacingState state;
  return state;
}

void EndBoxPlacing() {
  if (BoxPlacing().hook) ::UnhookWindowsHookEx(BoxPlacing().hook);
  BoxPlacing() = {};
}

// Moves the box about to be activated over its form, once.
LRESULT CALLBACK PlaceBox(int code, WPARAM wp, LPARAM lp) {
  if (code != HCBT_ACTIVATE || !BoxPlacing().hook) return ::CallNextHookEx(nullptr, code, wp, lp);
  const auto box = reinterpret_cast<HWND>(wp);
  RECT rc;
  if (::GetWindowRect(box, &rc)) {
    const vcl::DeviceScale& scale = ScreenScale();
    const vcl::TPoint at =
        vcl::MessageBoxPlace(BoxPlacing().form, scale.ToLogical(static_cast<int>(rc.right - rc.left)),
                             scale.ToLogical(static_cast<int>(rc.bottom - rc.top)));
    ::SetWindowPos(box, nullptr, scale.ToDevice(at.x), scale.ToDevice(at.y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EndBoxPlacing();
  return 0;
}

// Adds a monitor's place to the list, the primary one first.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoA(monitor, &info)) {
    auto& list = *reinterpret_cast<std::vector<vcl::TRect>*>(data);
    const RECT& r = info.rcMonitor;
    list.push_back({static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                    static_cast<int>(r.bottom)});
    if (info.dwFlags & MONITORINFOF_PRIMARY) std::rotate(list.begin(), list.end() - 1, list.end());
  }
  return TRUE;
}

}  // namespace
}  // namespace win32

namespace vcl::backend {

std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form) {
  return std::make_unique<win32::FormWindow>(form);
}

std::uint64_t Now() {
  static const std::uint64_t frequency = win32::PerformanceFrequency();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

bool WaitAndDispatch(std::uint64_t until) {
  MSG msg;
  if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    const std::uint64_t now = Now();
    if (until > now) {
      // Rounded up, so the wait ends at or after `until`, never just before it.
      DWORD timeout = until == std::numeric_limits<std::uint64_t>::max()
                          ? INFINITE
                          : static_cast<DWORD>(std::min<std::uint64_t>(until - now + 1, 0x7FFFFFFF));
      ::MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }
  const auto inputWaiting = [&msg] {
    return ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT) != 0;
  };
  // Everything waiting is handled, one input message per call, unless a timer falls due
  // meanwhile: then the scheduler gets its turn first, once no input waits, and the rest waits
  // for the next call.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      Application.Terminate();
      return false;
    }
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    if (input || Now() >= until) return !Application.Terminated() && inputWaiting();
  }
  return false;
}

// The box's owner is the window that is active on the system, so the box stays above it and
// it takes no input meanwhile; with none, the box disables every window of the program. The
// system centres a box on a monitor; a hook of this thread moves it over the form that shows
// it as it is about to be activated.
void ShowMessageBox(const std::string& text, const std::string& title, const TForm* form) {
  HWND owner = ::GetActiveWindow();
  win32::BoxPlacing() = {form, ::SetWindowsHookExA(WH_CBT, win32::PlaceBox, nullptr, ::GetCurrentThreadId())};
  win32::ForeignLoop loop;
  ::MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | (owner ? 0 : MB_TASKMODAL));
  win32::EndBoxPlacing();
}

void ApplyCursor(TCursor cursor) {
  win32::AppCursor() = cursor;
  // Set at once: a blocking pause may follow, in which no WM_SETCURSOR is handled.
  POINT p;
  if (::GetCursorPos(&p)) {
    HWND under = ::WindowFromPoint(p);
    char name[32] = {};
    if (under && ::GetClassNameA(under, name, sizeof name) && std::string(name) == win32::kFormClass)
      ::SetCursor(win32::CursorHandle(cursor));
  }
}

TPoint CursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return win32::ScreenScale().ToLogical(TPoint{p.x, p.y});
}

// The primary monitor has its top left corner at the origin of the screen's coordinates.
std::vector<TMonitor> Monitors() {
  const DeviceScale& scale = win32::ScreenScale();
  std::vector<TRect> found;
  ::EnumDisplayMonitors(nullptr, nullptr, win32::AddMonitor, reinterpret_cast<LPARAM>(&found));
  if (found.empty()) found.push_back({0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
  std::vector<TMonitor> monitors;
  for (const TRect& d : found) {
    monitors.push_back({{scale.ToLogical(d.Left), scale.ToLogical(d.Top), scale.ToLogical(d.Right),
                         scale.ToLogical(d.Bottom)},
                        d.Width(),
                        d.Height()});
  }
  return monitors;
}

int ScreenBitsPerPixel() {
  win32::WindowDc screen(nullptr);
  return screen.get() ? ::GetDeviceCaps(screen.get(), BITSPIXEL) : 0;
}

}  // namespace vcl::backend

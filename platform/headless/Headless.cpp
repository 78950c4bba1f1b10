#include "platform/headless/Headless.h"

#include <climits>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>

#include "platform/Backend.h"
#include "platform/SystemHooks.h"
#include "platform/framework/TextLayout.h"

namespace headless {
namespace {

class HeadlessWindow;

struct State {
  std::uint64_t now = 0;
  vcl::TPoint pointer;
  std::vector<vcl::TRect> monitors{{0, 0, 1024, 768}};  // device pixels, the primary first
  int bitsPerPixel = 24;
  std::vector<std::string> log;
  std::vector<std::string> messages, titles;
  std::function<void(const std::string&)> onMessage;
  std::function<void(vcl::TForm&)> onModal;
  int shellResult = 42;
  std::vector<std::string> associations;
  std::map<const vcl::TForm*, HeadlessWindow*> windows;
  std::uint64_t showCounter = 0;
  // Input made while the program stands still in a pause waits here until its loop runs again.
  std::function<void()> onPause;
  int paused = 0;
  bool draining = false;
  std::deque<std::function<void()>> queued;
  std::set<std::string> instances;  // the names claimed by this program's runs
};

// Never destroyed: forms of a test program's own may end after the statics of this file.
State& S() {
  static State& state = *new State;
  return state;
}

class HeadlessWindow : public vcl::NativeWindow {
 public:
  explicit HeadlessWindow(vcl::TForm& form) : form_(form) { S().windows[&form] = this; }
  ~HeadlessWindow() override { S().windows.erase(&form_); }
  void SetBounds(int left, int top, int width, int height) override {
    bounds_ = {left, top, left + width, top + height};
  }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void Show() override {
    shown_ = true;
    shownAt_ = ++S().showCounter;
  }
  void Hide() override {
    shown_ = false;
    modalHandled_ = false;
  }
  void Invalidate(const vcl::TRect&) override {}
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void BringToFront() override {}
  void AccessibleFocusChanged(int index) override { announced_.push_back(index); }

  vcl::TForm& form_;
  vcl::TRect bounds_;
  std::string caption_;
  bool shown_ = false, enabled_ = true, modalHandled_ = false;
  std::uint64_t shownAt_ = 0;
  std::vector<int> announced_;
};

const char* CursorName(vcl::TCursor c) {
  switch (c) {
    case vcl::TCursor::crHourGlass: return "crHourGlass";
    case vcl::TCursor::crHandPoint: return "crHandPoint";
    default: return "crDefault";
  }
}

int CharWidth(const vcl::TFont& font) { return (font.Size + 1) / 2 + (font.Bold ? 1 : 0); }

HeadlessWindow* WindowOf(const vcl::TForm& form) {
  auto it = S().windows.find(&form);
  return it == S().windows.end() ? nullptr : it->second;
}

void InstallHooks() {
  auto& h = platform::hooks::Current();
  h.sleep = [](unsigned ms) {
    S().log.push_back("sleep " + std::to_string(ms));
    // The program is blocked: no timer fires meanwhile, and input waits.
    ++S().paused;
    if (S().onPause) {
      auto handler = S().onPause;  // it may set another
      handler();
    }
    --S().paused;
    S().now += ms;
  };
  h.shellOpen = [](const std::string& file, const std::string& params, const std::string& dir,
                      int show) {
    S().log.push_back("shell " + file + "|" + params + "|" + dir + "|" + std::to_string(show));
    return S().shellResult;
  };
  h.associationExists = [](const std::string& ext) {
    if (ext.empty()) return true;
    for (const auto& a : S().associations)
      if (a == ext) return true;
    return false;
  };
}

}  // namespace

void Reset() {
  State& s = S();
  s.now = 0;
  s.pointer = {};
  s.monitors = {{0, 0, 1024, 768}};
  s.bitsPerPixel = 24;
  s.log.clear();
  s.messages.clear();
  s.titles.clear();
  s.onMessage = nullptr;
  s.onModal = nullptr;
  s.shellResult = 42;
  s.associations.clear();
  s.onPause = nullptr;
  s.paused = 0;
  s.draining = false;
  s.queued.clear();
  s.instances.clear();
  platform::hooks::Current() = {};
  InstallHooks();
  vcl::Screen.SetScaleFactor(0);
  vcl::Screen.SetCursor(vcl::TCursor::crDefault);
  s.log.clear();
}

namespace {
// The program's loop in its next passes: the input that waited comes first, in its order.
void DrainInput() {
  State& s = S();
  if (s.draining || s.paused > 0) return;
  s.draining = true;
  while (!s.queued.empty()) {
    const std::function<void()> input = std::move(s.queued.front());
    s.queued.pop_front();
    input();
  }
  s.draining = false;
}

// Input reaches its form at once while the program runs, and waits for its loop while it stands
// still in a pause.
void Deliver(std::function<void()> input) {
  State& s = S();
  if (s.paused > 0 || s.draining) {
    s.queued.push_back(std::move(input));  // the loop takes it in its turn
    return;
  }
  input();
  DrainInput();
}

}  // namespace

void Advance(std::uint64_t ms) {
  DrainInput();
  const std::uint64_t target = S().now + ms;
  while (true) {
    std::uint64_t next = vcl::Application.NextTimerDue();
    if (next > target) break;
    if (next > S().now) S().now = next;
    vcl::Application.FireDueTimers();
  }
  S().now = target;
}

std::uint64_t Now() { return S().now; }

void SetPointer(int x, int y) { S().pointer = {x, y}; }

void SetScreenSize(int width, int height, int bitsPerPixel) {
  S().monitors = {{0, 0, width, height}};
  S().bitsPerPixel = bitsPerPixel;
}

void SetPrimaryMonitor(const vcl::TRect& bounds) { S().monitors.front() = bounds; }
void AddMonitor(const vcl::TRect& bounds) { S().monitors.push_back(bounds); }

void MoveWindow(vcl::TForm& form, int left, int top) {
  if (HeadlessWindow* w = WindowOf(form)) {
    w->bounds_ = {left, top, left + w->bounds_.Width(), top + w->bounds_.Height()};
  }
  form.MovedTo(left, top);
}

void Move(vcl::TForm& form, int x, int y) {
  SetPointer(form.Left() + x, form.Top() + y);
  Deliver([&form, x, y] { form.DispatchMouseMove(x, y); });
}

void Press(vcl::TForm& form, int x, int y, bool doubleClick) {
  Deliver([&form, x, y, doubleClick] { form.DispatchMouseDown(x, y, doubleClick); });
}
void Release(vcl::TForm& form, int x, int y) {
  Deliver([&form, x, y] { form.DispatchMouseUp(x, y); });
}
void Click(vcl::TForm& form, int x, int y) {
  Press(form, x, y);
  Release(form, x, y);
}
bool Key(vcl::TForm& form, int key, bool alt, bool repeat) {
  // A key that waits is handled after this returns.
  auto used = std::make_shared<bool>(false);
  Deliver([&form, key, alt, repeat, used] { *used = form.DispatchKey(key, alt, repeat); });
  return *used;
}

const std::vector<std::string>& Log() { return S().log; }
void ClearLog() { S().log.clear(); }
const std::vector<std::string>& Messages() { return S().messages; }
const std::vector<std::string>& MessageTitles() { return S().titles; }

void OnMessageBox(std::function<void(const std::string&)> handler) { S().onMessage = std::move(handler); }
void OnModal(std::function<void(vcl::TForm&)> handler) { S().onModal = std::move(handler); }
void OnPause(std::function<void()> handler) { S().onPause = std::move(handler); }

void SetShellResult(int result) { S().shellResult = result; }
void SetAssociations(std::vector<std::string> extensions) { S().associations = std::move(extensions); }
void SetFileExists(std::function<bool(const std::string&)> answer) {
  platform::hooks::Current().fileExists = std::move(answer);
}

bool WindowShown(const vcl::TForm& form) {
  auto* w = WindowOf(form);
  return w && w->shown_;
}
bool WindowEnabled(const vcl::TForm& form) {
  auto* w = WindowOf(form);
  return !w || w->enabled_;
}
vcl::TRect WindowBounds(const vcl::TForm& form) {
  auto* w = WindowOf(form);
  return w ? w->bounds_ : vcl::TRect{};
}
const std::string& WindowCaption(const vcl::TForm& form) {
  static const std::string none;
  auto* w = WindowOf(form);
  return w ? w->caption_ : none;
}

const std::vector<int>& Announced(const vcl::TForm& form) {
  static const std::vector<int> none;
  auto* w = WindowOf(form);
  return w ? w->announced_ : none;
}

}  // namespace headless

namespace vcl::backend {
using headless::S;

std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form) {
  return std::make_unique<headless::HeadlessWindow>(form);
}

TextSize MeasureText(const std::string& text, const TFont& font, int width, const TextFlags& flags) {
  auto widthOf = [](const TFont& f) {
    const int cw = headless::CharWidth(f);
    return [cw](std::string_view s) { return static_cast<int>(s.size()) * cw; };
  };
  TextSize size = text::Measure(text, width, flags, font.Size + 3, widthOf(font));
  const DeviceScale scale{Screen.ScaleFactor() > 0 ? Screen.ScaleFactor() : 1.0};
  if (!scale.Unscaled() && !flags.WordWrap) {
    TFont deviceFont = font;
    deviceFont.Size = scale.FontSize(font.Size);
    const TextSize device = text::Measure(text, INT_MAX, flags, 1, widthOf(deviceFont));
    size.Width = scale.TextWidth(size.Width, device.Width);
  }
  return size;
}

std::uint64_t Now() { return S().now; }

// The nested loop of a modal showing: the test's handler acts as the user once; if the form
// is still modal afterwards, the showing ends as if it had been closed.
bool WaitAndDispatch(std::uint64_t /*until*/) {
  headless::HeadlessWindow* top = nullptr;
  for (auto& [form, w] : S().windows)
    if (form->Modal() && w->shown_ && (!top || w->shownAt_ > top->shownAt_)) top = w;
  if (!top) throw std::logic_error("headless: an event loop ran with no modal form to drive it");
  if (!top->modalHandled_) {
    top->modalHandled_ = true;
    S().log.push_back("modal " + top->form_.Caption());
    if (S().onModal) S().onModal(top->form_);
    headless::DrainInput();
    return false;
  }
  top->form_.Close();
  return false;
}

void ShowMessageBox(const std::string& text, const std::string& title, const TForm* /*owner*/) {
  S().log.push_back("message " + text);
  S().messages.push_back(text);
  S().titles.push_back(title);
  if (S().onMessage) S().onMessage(text);
}

bool ClaimInstance(const std::string& name) { return S().instances.insert(name).second; }

void ApplyCursor(TCursor cursor) { S().log.push_back(std::string("cursor ") + headless::CursorName(cursor)); }
TPoint CursorPos() { return S().pointer; }
std::vector<TMonitor> Monitors() {
  const DeviceScale scale{Screen.ScaleFactor() > 0 ? Screen.ScaleFactor() : 1.0};
  std::vector<TMonitor> monitors;
  for (const TRect& d : S().monitors) {
    monitors.push_back({{scale.ToLogical(d.Left), scale.ToLogical(d.Top), scale.ToLogical(d.Right),
                         scale.ToLogical(d.Bottom)},
                        d.Width(),
                        d.Height()});
  }
  return monitors;
}
int ScreenBitsPerPixel() { return S().bitsPerPixel; }

}  // namespace vcl::backend

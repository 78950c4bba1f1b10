// The Win32 GUI back-end on real windows (Wine needs an X display for them): window styles and
// sizes, painting, input messages, the cursor, text measurement and timers while a message box
// is open. The tests go through the framework only: a test program that named the back-end's
// own functions would have the linker take the headless back-end's.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "platform/Vcl.h"

using namespace vcl;

namespace {

constexpr char kFormClass[] = "cdstartForm";

// Runs the event loop until done() holds or five seconds pass. A quick timer keeps the loop
// waking up when nothing else happens.
bool PumpUntil(const std::function<bool()>& done) {
  TForm pump;
  pump.MakeTimer()->SetInterval(20);
  pump.Timers().back()->OnTimer = [] {};
  const ULONGLONG deadline = ::GetTickCount64() + 5000;
  Application.RunNested([&] { return done() || ::GetTickCount64() >= deadline; });
  return done();
}

struct Recorder : TForm {
  std::vector<TMessage> messages;
  explicit Recorder(const std::string& caption, TBorderStyle style = TBorderStyle::bsNone) {
    SetCaption(caption);
    SetBorderStyle(style);
    SetPosition(TPosition::poDesigned);
    SetClientWidth(120);
    SetClientHeight(80);
  }
  void WndProc(TMessage& m) override {
    messages.push_back(m);
    TForm::WndProc(m);
  }
};

class Win32Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    HWND probe = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr);
    // Wine makes windows only on an X display: without one these tests cannot run, which
    // ctest shows as skipped; with one, a window that cannot be made is a failure.
    if (!probe && ::GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0)
      GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    ASSERT_NE(probe, nullptr) << "no window can be made";
    ::DestroyWindow(probe);
  }
  static HWND WindowOf(const TForm& form) { return ::FindWindowA(kFormClass, form.Caption().c_str()); }
};

TEST_F(Win32Backend, BorderlessAndDialogWindowsHaveExactlyTheClientSizeAsked) {
  Recorder plain("plain");
  Recorder dialog("dialog", TBorderStyle::bsDialog);
  dialog.SetClientWidth(540);
  dialog.SetClientHeight(341);
  plain.Show();
  dialog.Show();
  for (const auto* f : {&plain, &dialog}) {
    HWND w = WindowOf(*f);
    ASSERT_NE(w, nullptr) << f->Caption();
    RECT client;
    ::GetClientRect(w, &client);
    EXPECT_EQ(client.right, f->ClientWidth()) << f->Caption();
    EXPECT_EQ(client.bottom, f->ClientHeight()) << f->Caption();
    EXPECT_TRUE(::IsWindowVisible(w));
    EXPECT_NE(::GetClassLongA(w, GCL_STYLE) & CS_DBLCLKS, 0u);
  }
  const LONG plainStyle = ::GetWindowLongA(WindowOf(plain), GWL_STYLE);
  EXPECT_NE(plainStyle & WS_POPUP, 0);
  EXPECT_EQ(plainStyle & (WS_CAPTION | WS_THICKFRAME), 0);
  const LONG dialogStyle = ::GetWindowLongA(WindowOf(dialog), GWL_STYLE);
  EXPECT_EQ(dialogStyle & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(dialogStyle & WS_SYSMENU, 0);
  EXPECT_EQ(dialogStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  RECT frame;
  ::GetWindowRect(WindowOf(dialog), &frame);
  EXPECT_GT(frame.bottom - frame.top, 341);
  dialog.Hide();
  EXPECT_FALSE(::IsWindowVisible(WindowOf(dialog)));
}

TEST_F(Win32Backend, PaintingShowsTheFormColourFramesAndPictures) {
  Recorder f("paint");
  f.SetColor(MakeColor(200, 0, 0));
  auto* image = f.Make<TImage>();
  image->SetBounds(10, 10, 2, 2);
  image->Picture().Assign(2, 2, {0, 255, 0, 0, 0, 255, 255, 255, 0, 10, 20, 30});
  auto* bevel = f.Make<TBevel>();
  bevel->SetBounds(40, 10, 30, 20);
  f.Show();
  HWND w = WindowOf(f);
  ASSERT_NE(w, nullptr);
  auto pixel = [w](int x, int y) {
    HDC dc = ::GetDC(w);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w, dc);
    return c;
  };
  const bool painted = PumpUntil([&] { return pixel(100, 70) == RGB(200, 0, 0); });
  ASSERT_TRUE(painted);
  EXPECT_EQ(pixel(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(pixel(11, 10), RGB(0, 0, 255));
  EXPECT_EQ(pixel(10, 11), RGB(255, 255, 0));
  EXPECT_EQ(pixel(11, 11), RGB(10, 20, 30));
  EXPECT_EQ(pixel(12, 12), RGB(200, 0, 0));  // a picture covers only its own pixels
  EXPECT_EQ(pixel(40, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pixel(69, 29), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(50, 20), RGB(200, 0, 0));  // a frame is one pixel wide

  // A change repaints only after the loop has run.
  bevel->Hide();
  ASSERT_TRUE(PumpUntil([&] { return pixel(40, 10) == RGB(200, 0, 0); }));
}

TEST_F(Win32Backend, AWindowThatCannotBeMadeEndsTheProgramSayingWhy) {
  const auto showWithoutOwner = [] {
    std::unique_ptr<TForm> main;
    std::unique_ptr<TForm> other;
    Application.CreateForm(main);
    Application.CreateForm(other);
    main->SetCaption("main");
    other->SetCaption("other");
    main->Show();
    ::DestroyWindow(WindowOf(*main));  // the owner the next window gets is gone
    other->Show();
  };
  EXPECT_EXIT(showWithoutOwner(), ::testing::ExitedWithCode(1),
              "cannot create the window \"other\": .+ \\(error \\d+\\)");
}

TEST_F(Win32Backend, PressesReachTheWindowProcedureAndCloseAsksTheForm) {
  Recorder f("input");
  f.Show();
  HWND w = WindowOf(f);
  ASSERT_NE(w, nullptr);
  ::PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  ::PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  ::PostMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(31, 41));
  ASSERT_TRUE(PumpUntil([&] { return f.messages.size() >= 3; }));
  ASSERT_EQ(f.messages.size(), 3u);
  EXPECT_EQ(f.messages[0].Msg, 513u);
  EXPECT_EQ(f.messages[0].X, 30);
  EXPECT_EQ(f.messages[0].Y, 40);
  EXPECT_EQ(f.messages[1].Msg, 514u);
  EXPECT_EQ(f.messages[2].Msg, 515u);
  EXPECT_EQ(f.messages[2].X, 31);

  // The close box asks the form, which hides a form that is neither main nor modal.
  ::PostMessageA(w, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !f.Visible(); }));
  EXPECT_FALSE(::IsWindowVisible(w));
  EXPECT_TRUE(::IsWindow(w));
}

// The pointer leaving a window, onto another window or the desktop, is reported to it as a
// move where the pointer now is, although no move over it says so: a form without a timer
// of its own learns it at once. The pointer moves as the mouse moves it, by input.
TEST_F(Win32Backend, LeavingTheWindowIsReportedAsAMoveWhereThePointerWent) {
  const auto moveTo = [](int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = ::MulDiv(x, 65536, ::GetSystemMetrics(SM_CXSCREEN)) + 1;
    in.mi.dy = ::MulDiv(y, 65536, ::GetSystemMetrics(SM_CYSCREEN)) + 1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
  };
  struct Case {
    const char* where;
    POINT to;
    bool windowBeside;
  };
  const Case cases[] = {{"onto the window beside", {950, 700}, true},
                        {"onto the desktop", {760, 560}, false}};
  for (const Case& c : cases) {
    Recorder f("leave");
    f.SetLeft(700);
    f.SetTop(660);
    Recorder other("beside");
    other.SetLeft(900);
    other.SetTop(660);
    f.Show();
    if (c.windowBeside) other.Show();
    ASSERT_NE(WindowOf(f), nullptr);
    const auto movedTo = [&f](int x, int y) {
      return std::any_of(f.messages.begin(), f.messages.end(), [x, y](const TMessage& m) {
        return m.Msg == MsgMouseMove && m.X == x && m.Y == y;
      });
    };
    moveTo(750, 690);
    ASSERT_TRUE(PumpUntil([&] { return movedTo(50, 30); })) << c.where;
    moveTo(c.to.x, c.to.y);
    EXPECT_TRUE(PumpUntil([&] { return movedTo(c.to.x - 700, c.to.y - 660); })) << c.where;
  }
}

// A modal showing disables the other windows and, when it ends, gives the activation back to
// the window the user came from, so its keys work again without a click.
struct OwnerForm : Recorder {
  OwnerForm() : Recorder("owner") {}
};

TEST_F(Win32Backend, AModalShowingDisablesTheOthersAndReturnsTheActivation) {
  std::unique_ptr<OwnerForm> created;
  Application.CreateForm(created);  // the application's forms are the ones a modal disables
  OwnerForm& owner = *created;
  Recorder modal("modal", TBorderStyle::bsDialog);
  owner.Show();
  bool ownerDisabled = false;
  TTimer* closer = owner.MakeTimer();
  closer->SetInterval(100);
  closer->OnTimer = [&] {
    if (!modal.Modal()) return;
    ownerDisabled = !::IsWindowEnabled(WindowOf(owner));
    ::PostMessageA(WindowOf(modal), WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(modal.ShowModal(), TModalResult::mrCancel);
  closer->SetEnabled(false);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(::IsWindowEnabled(WindowOf(owner)));
  EXPECT_FALSE(::IsWindowVisible(WindowOf(modal)));
  EXPECT_EQ(::GetActiveWindow(), WindowOf(owner));
}

TEST_F(Win32Backend, AltWithTheMnemonicClicksTheButton) {
  Recorder f("keys");
  auto* button = f.Make<TButton>();
  button->SetBounds(10, 10, 80, 25);
  button->SetCaption("&Schliessen");
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  f.Show();
  HWND w = WindowOf(f);
  ASSERT_NE(w, nullptr);
  ::PostMessageA(w, WM_SYSCHAR, 's', 1 << 29);
  ::PostMessageA(w, WM_SYSCHAR, 'x', 1 << 29);
  ASSERT_TRUE(PumpUntil([&] { return clicks > 0; }));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Backend, TheApplicationCursorShowsOverEveryWindow) {
  Recorder f("cursor");
  f.Show();
  HWND w = WindowOf(f);
  ASSERT_NE(w, nullptr);
  struct Case {
    TCursor cursor;
    LPCSTR id;
  };
  const Case cases[] = {{TCursor::crHourGlass, IDC_WAIT}, {TCursor::crHandPoint, IDC_HAND},
                        {TCursor::crDefault, IDC_ARROW}};
  for (const Case& c : cases) {
    Screen.SetCursor(c.cursor);
    ::SendMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, c.id)) << static_cast<int>(c.cursor);
  }
}

TEST_F(Win32Backend, LabelsAreMeasuredByTheTextRules) {
  TForm f;
  auto measure = [&f](const std::string& text, int wrapWidth = 0, bool bold = false) {
    auto* label = f.Make<TLabel>();
    TFont font = label->Font();
    font.Bold = bold;
    label->SetFont(font);
    if (wrapWidth > 0) {
      label->SetWordWrap(true);
      label->SetWidth(wrapWidth);
    }
    label->SetCaption(text);
    label->SetAutoSize(true);  // measures also an empty caption, which SetCaption leaves alone
    return std::make_pair(label->Width(), label->Height());
  };
  const auto empty = measure("");
  const auto word = measure("Hotline");
  EXPECT_GT(empty.first, 0);  // one blank
  EXPECT_GT(empty.second, 0);
  EXPECT_EQ(word.second, empty.second);
  // A mnemonic marker takes no room; "&&" draws one "&".
  EXPECT_EQ(measure("Hot&line").first, word.first);
  EXPECT_GT(measure("a&&b").first, measure("a&b").first);
  const auto two = measure("Hotline Hotline", word.first + 4);
  EXPECT_EQ(two.second, 2 * word.second);
  // The widest line, which may count the blank where it broke.
  EXPECT_GE(two.first, word.first);
  EXPECT_LE(two.first, word.first + 4);
  EXPECT_GT(measure("Hotline", 0, true).first, word.first);
}

bool gWatchdogClosed = false;

void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = ::FindWindowA("#32770", "cdstart box test")) {
    gWatchdogClosed = true;
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
}

// The message box runs its own loop; the framework's timers keep firing in it.
TEST_F(Win32Backend, TimersTickWhileAMessageBoxIsOpen) {
  Application.SetTitle("cdstart box test");
  Recorder f("box owner");
  TTimer* timer = f.MakeTimer();
  timer->SetInterval(50);
  int ticks = 0;
  timer->OnTimer = [&] {
    if (++ticks == 3) {
      HWND box = ::FindWindowA("#32770", "cdstart box test");
      if (box) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  };
  // Should the ticks never come, this closes the box after ten seconds and the test fails.
  gWatchdogClosed = false;
  UINT_PTR watchdog = ::SetTimer(nullptr, 0, 10000, CloseTheBox);
  ShowMessage("Bitte warten");
  ::KillTimer(nullptr, watchdog);
  EXPECT_GE(ticks, 3);
  EXPECT_FALSE(gWatchdogClosed);
  timer->SetEnabled(false);
}

}  // namespace
#endif

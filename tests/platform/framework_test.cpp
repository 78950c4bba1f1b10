// The window framework driven through the headless back-end: timers, modal showings, message
// boxes, activation, presses and keys of the controls, and the label rules.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/System.h"
#include "platform/Vcl.h"
#include "platform/framework/TextLayout.h"
#include "platform/headless/Headless.h"

using namespace vcl;

namespace {

std::vector<std::string>* gEvents = nullptr;

struct Recorder : TForm {
  std::vector<std::string>* events;
  explicit Recorder(std::vector<std::string>* e = gEvents, const std::string& name = "") : events(e) {
    SetCaption(name);
    SetClientWidth(200);
    SetClientHeight(100);
    OnActivate = [this] { events->push_back("activate " + Caption()); };
  }
  void WndProc(TMessage& m) override {
    events->push_back(Caption() + " msg " + std::to_string(m.Msg));
    TForm::WndProc(m);
  }
};

class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Application.Initialize();
    gEvents = &events;
  }
  std::vector<std::string> events;
};

TTimer* AddTimer(TForm& f, unsigned interval, std::vector<std::string>& log, const std::string& name) {
  TTimer* t = f.MakeTimer();
  t->SetInterval(interval);
  t->OnTimer = [&log, name] { log.push_back(name + "@" + std::to_string(headless::Now())); };
  return t;
}

}  // namespace

TEST_F(Framework, TimersFireOnTheirOwnIntervalsInOrderOfDueTime) {
  Recorder f(&events, "f");
  AddTimer(f, 100, events, "fast");
  AddTimer(f, 250, events, "slow");
  headless::Advance(500);
  EXPECT_EQ(events, (std::vector<std::string>{"fast@100", "fast@200", "slow@250", "fast@300", "fast@400",
                                              "fast@500", "slow@500"}));
}

TEST_F(Framework, TimersKeepTickingWhileAMessageBoxIsOpenButNotInsideAPause) {
  Recorder f(&events, "f");
  AddTimer(f, 100, events, "tick");
  headless::OnMessageBox([](const std::string&) { headless::Advance(250); });
  ShowMessage("Hallo");
  EXPECT_EQ(events, (std::vector<std::string>{"tick@100", "tick@200"}));
  EXPECT_EQ(headless::MessageTitles().back(), Application.Title());

  events.clear();
  platform::Sleep(2000);  // 2250 now: twenty ticks missed
  EXPECT_TRUE(events.empty());
  headless::Advance(0);
  EXPECT_EQ(events, std::vector<std::string>{"tick@2250"}) << "missed ticks are not replayed";
  headless::Advance(50);
  EXPECT_EQ(events.back(), "tick@2300") << "the rhythm from creation is kept";
}

TEST_F(Framework, ModalShowingDisablesTheOtherFormsAndReactivatesTheCaller) {
  std::unique_ptr<Recorder> main, dialog;
  Application.CreateForm(main);
  main->SetCaption("main");
  Application.CreateForm(dialog);
  dialog->SetCaption("dialog");
  dialog->SetPosition(TPosition::poMainFormCenter);
  main->Show();
  headless::OnModal([&](TForm& f) {
    EXPECT_EQ(&f, dialog.get());
    EXPECT_FALSE(headless::WindowEnabled(*main));
    headless::Press(*main, 10, 10);  // a disabled window takes no input
    ShowMessage("box");               // closing it activates the dialog again
    f.Close();
  });
  dialog->ShowModal();
  EXPECT_TRUE(headless::WindowEnabled(*main));
  EXPECT_FALSE(headless::WindowShown(*dialog));
  EXPECT_EQ(events, (std::vector<std::string>{"activate main", "activate dialog", "activate dialog", "activate main"}));
  EXPECT_EQ(headless::WindowBounds(*dialog).Left, main->Left() + (200 - 200) / 2);
}

TEST_F(Framework, PressesOnAButtonDoNotReachTheWindowProcedure) {
  Recorder f(&events, "f");
  TButton* b = f.Make<TButton>();
  b->SetBounds(10, 10, 50, 20);
  b->SetCaption("&Schliessen");
  int clicks = 0;
  b->OnClick = [&] { ++clicks; };
  headless::Click(f, 20, 15);
  headless::Press(f, 100, 50);
  headless::Press(f, 100, 50, true);
  headless::Release(f, 100, 50);
  EXPECT_TRUE(headless::Key(f, 's', true));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"f msg 513", "f msg 515", "f msg 514"}));
}

TEST_F(Framework, KeysGoToTheFocusedControlAndWithoutFocusToEachControlInTurn) {
  Recorder f(&events, "f");
  TStringGrid* grid = f.Make<TStringGrid>();
  grid->SetBounds(0, 0, 100, 80);
  grid->SetRowCount(3);
  TButton* ok = f.Make<TButton>();
  ok->SetBounds(120, 10, 50, 20);
  int clicks = 0;
  ok->OnClick = [&] { ++clicks; };

  EXPECT_TRUE(headless::Key(f, TForm::KeyDown));
  EXPECT_FALSE(headless::Key(f, TForm::KeyEnter)) << "no button has the focus";
  EXPECT_EQ(grid->Row(), 1);
  headless::Click(f, 130, 15);  // the button takes the focus
  EXPECT_FALSE(headless::Key(f, TForm::KeyDown));
  EXPECT_TRUE(headless::Key(f, TForm::KeySpace));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(clicks, 2);
  headless::Click(f, 10, 10);  // a press on the grid selects and drops the focus
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_TRUE(headless::Key(f, TForm::KeyDown));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(events, std::vector<std::string>{"f msg 514"}) << "only the grid's release is the form's";
}

// A control the framework does not know takes its presses, releases and keys by itself.
TEST_F(Framework, AControlOfItsOwnTakesItsInput) {
  struct Switch : TControl {
    using TControl::TControl;
    std::vector<std::string> seen;
    void Paint(Canvas&) override {}
    bool MouseDown(int x, int y) override {
      seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
      return true;
    }
    void MouseUp(bool click) override { seen.push_back(click ? "click" : "up"); }
    bool TakesFocus() const override { return true; }
    bool KeyDown(int key, bool focused) override {
      seen.push_back("key " + std::to_string(key) + (focused ? " focused" : ""));
      return key == 'x';
    }
  };
  Recorder f(&events, "f");
  Switch* s = f.Make<Switch>();
  s->SetBounds(10, 10, 20, 20);
  EXPECT_FALSE(headless::Key(f, 'y'));
  headless::Click(f, 15, 16);
  headless::Press(f, 15, 16);
  headless::Release(f, 100, 90);
  EXPECT_TRUE(headless::Key(f, 'x'));
  EXPECT_EQ(s->seen, (std::vector<std::string>{"key 121", "down 15,16", "click", "down 15,16", "up",
                                               "key 120 focused"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(Framework, LabelsSizeThemselvesByTheTextRules) {
  TForm f;
  TLabel* l = f.Make<TLabel>();  // 13-pixel regular font: 7 pixels a character, 16 a line
  struct Case {
    const char* caption;
    bool wrap;
    int width;
    int wantWidth, wantHeight;
  } cases[] = {
      {"Datei", false, 0, 35, 16},
      {"&Datei", false, 0, 35, 16},          // the marker is not drawn
      {"A && B", false, 0, 35, 16},          // "&&" draws one "&"
      {"", false, 0, 7, 16},                 // empty measures as a blank
      {"eins zwei drei", true, 70, 63, 32},  // "eins zwei" fits 70, "drei" wraps
      {"Donaudampfschifffahrt", true, 70, 147, 16},  // one word stays on its line
      {"a\r\nb\nc", false, 0, 7, 48},
  };
  for (const Case& c : cases) {
    l->SetCaption("-");
    l->SetWordWrap(c.wrap);
    l->SetBounds(5, 5, c.width, 16);
    l->SetCaption(c.caption);
    EXPECT_EQ(l->Width(), c.wantWidth) << c.caption;
    EXPECT_EQ(l->Height(), c.wantHeight) << c.caption;
    EXPECT_EQ(l->Left(), 5) << c.caption;
  }

  TLabel* right = f.Make<TLabel>();
  right->SetAlignment(TAlignment::taRightJustify);
  right->SetBounds(492, 406, 85, 12);
  right->SetCaption("v1.0");
  EXPECT_EQ(right->Left() + right->Width(), 577) << "a right-aligned label keeps its right edge";

  l->SetWordWrap(true);
  l->SetBounds(5, 5, 70, 16);
  l->SetCaption("eins zwei drei");
  l->SetWidth(300);
  l->SetCaption("eins zwei drei");
  EXPECT_EQ(l->Height(), 32) << "the same text again is no change: no new measurement";
}

// A label made from its design in one step is the label its font, caption and bounds make in
// turn, and goes on as that one does when its caption, font or width change.
TEST_F(Framework, ADesignedLabelIsTheOneItsStepsMake) {
  TForm f;
  const TFont bold = MakeFont("MS Sans Serif", 13, true, clWindowText);
  struct Case {
    const char* name;
    bool wrap;
    TAlignment alignment;
    const char* design;
    const char* caption;  // what the form's creation gives it afterwards
  } cases[] = {
      {"plain", false, TAlignment::taLeftJustify, "lblHotline", "Hotline: 0800 123"},
      {"wrapped", true, TAlignment::taLeftJustify, "lblButtonText1", "eins zwei drei vier fuenf sechs"},
      {"right-aligned", false, TAlignment::taRightJustify, "lblVersionsnummer", "v27.1.0.3"},
      {"centred, no design text", false, TAlignment::taCenter, "", "Lizenz"},
  };
  for (const Case& c : cases) {
    TLabel* stepped = f.Make<TLabel>();
    TLabel* designed = f.Make<TLabel>();
    for (TLabel* l : {stepped, designed}) {
      l->SetAlignment(c.alignment);
      l->SetWordWrap(c.wrap);
    }
    stepped->SetFont(bold);
    stepped->SetCaption(c.design);
    stepped->SetBounds(30, 40, 120, 16);
    designed->Design(bold, c.design, 30, 40, 120, 16);
    const auto same = [&](const char* after) {
      const TRect d = designed->BoundsRect(), s = stepped->BoundsRect();
      EXPECT_EQ(std::make_tuple(d.Left, d.Top, d.Right, d.Bottom), std::make_tuple(s.Left, s.Top, s.Right, s.Bottom))
          << c.name << ", " << after;
      EXPECT_EQ(designed->Caption(), stepped->Caption()) << c.name << ", " << after;
      EXPECT_EQ(designed->Font(), stepped->Font()) << c.name << ", " << after;
    };
    same("as designed");
    for (TLabel* l : {stepped, designed}) l->SetFont(bold);
    same("the same font again");
    for (TLabel* l : {stepped, designed}) l->SetCaption(c.caption);
    same("a caption of its own");
    for (TLabel* l : {stepped, designed}) {
      l->SetWidth(60);
      l->SetFont(MakeFont("Arial", 11, false, clNavy));
    }
    same("narrower, another font");
  }
}

TEST(TextLayout, MarksTheMnemonicCharacterOnItsLine) {
  auto width = [](std::string_view s) { return static_cast<int>(s.size()); };
  TextFlags wrap{true, true, TAlignment::taLeftJustify, TTextLayout::tlTop};
  auto lines = text::Layout("A & B && C &x", 4, wrap, width);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Text, "A  B");
  EXPECT_EQ(lines[0].Underline, 2) << "the blank after the single marker is underlined";
  EXPECT_EQ(lines[1].Text, "& C");
  EXPECT_EQ(lines[1].Underline, -1);
  EXPECT_EQ(lines[2].Text, "x");
  EXPECT_EQ(lines[2].Underline, 0);
}

TEST_F(Framework, CentredWindowsKeepTheirTopLeftCornerOnTheScreen) {
  struct Case {
    int screenWidth, screenHeight, wantLeft, wantTop;
  } cases[] = {{320, 200, 0, 0}, {640, 480, 27, 29}, {585, 200, 0, 0}, {1024, 768, 219, 173}};
  for (const Case& c : cases) {
    headless::SetScreenSize(c.screenWidth, c.screenHeight);
    std::unique_ptr<Recorder> main, dialog;
    Application.CreateForm(main);
    main->SetClientWidth(585);
    main->SetClientHeight(422);
    main->Show();
    EXPECT_EQ(headless::WindowBounds(*main).Left, c.wantLeft) << c.screenWidth;
    EXPECT_EQ(headless::WindowBounds(*main).Top, c.wantTop) << c.screenWidth;
    // A dialog centred on the main window, larger than it, at the screen's corner.
    Application.CreateForm(dialog);
    dialog->SetClientWidth(700);
    dialog->SetClientHeight(500);
    dialog->SetPosition(TPosition::poMainFormCenter);
    dialog->Show();
    EXPECT_GE(headless::WindowBounds(*dialog).Left, 0) << c.screenWidth;
    EXPECT_GE(headless::WindowBounds(*dialog).Top, 0) << c.screenWidth;
  }
}

// A message box opens centred over the window that shows it, kept on that window's monitor;
// with no window shown, centred on the primary monitor.
TEST_F(Framework, MessageBoxesOpenOverTheirWindowOnItsMonitor) {
  headless::SetScreenSize(1920, 1080);
  headless::AddMonitor({-1280, 0, 0, 1024});  // a second monitor left of the primary one
  const struct {
    const char* what;
    int left, top;      // the window's place (200 x 100); left below -2000: not shown
    TPoint box;         // a 300 x 120 box's top left corner
  } cases[] = {
      {"over a window on the primary monitor", 800, 400, {750, 390}},
      {"over a window on the left monitor", -900, 300, {-950, 290}},
      {"at the left monitor's left edge", -1280, 0, {-1280, 0}},
      {"a window mostly on the primary monitor, across its edge", -60, 900, {0, 890}},
      {"at the primary monitor's bottom right corner", 1800, 1000, {1620, 960}},
      {"no window shown", -3000, 0, {(1920 - 300) / 2, (1080 - 120) / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder f;
    f.SetPosition(TPosition::poDesigned);
    f.SetLeft(c.left);
    f.SetTop(c.top);
    if (c.left > -2000) f.Show();
    const TPoint p = MessageBoxPlace(&f, 300, 120);
    EXPECT_EQ(p.x, c.box.x);
    EXPECT_EQ(p.y, c.box.y);
  }
  const TPoint none = MessageBoxPlace(nullptr, 300, 120);
  EXPECT_EQ(none.x, (1920 - 300) / 2);
  // The monitor of a window is the one that shows the most of it.
  const std::vector<TMonitor> monitors = {{{0, 0, 100, 100}, 100, 100}, {{100, 0, 300, 100}, 400, 200}};
  EXPECT_EQ(MonitorFor(monitors, {60, 0, 160, 50}).PixelWidth, 400);
  EXPECT_EQ(MonitorFor(monitors, {40, 0, 140, 50}).PixelWidth, 100);
  EXPECT_EQ(MonitorFor(monitors, {500, 0, 600, 50}).PixelWidth, 100) << "on none: the primary one";
}

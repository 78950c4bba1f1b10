// The sub-menu on the headless back-end: its layout at each activation, its fixed zones and
// its click dispatch below the sub-menu folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/Windows.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "mainmenu/MainForm.h"
#include "platform/headless/Headless.h"
#include "submenu/SubMenuLayout.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TempCd.h"

using namespace vcl;

TEST(SubMenuZones, StrictBoundsAndRowsOfNoSlot) {
  struct Case {
    int x, y, slot;
  } cases[] = {{151, 101, 1}, {150, 120, 0}, {380, 120, 0}, {379, 120, 1}, {200, 100, 0}, {200, 131, 1},
               {200, 132, 0}, {200, 133, 2}, {200, 164, 0}, {200, 196, 0}, {200, 228, 0}, {200, 260, 0},
               {200, 291, 6}, {200, 292, 0}};
  for (const Case& c : cases) EXPECT_EQ(submenu::SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
  EXPECT_TRUE(submenu::InCloseZone(449, 304));
  EXPECT_TRUE(submenu::InCloseZone(522, 322));
  EXPECT_FALSE(submenu::InCloseZone(448, 310));
  EXPECT_FALSE(submenu::InCloseZone(500, 303));
  EXPECT_FALSE(submenu::InCloseZone(500, 323));
  EXPECT_EQ(submenu::HelpLine(std::string(40, 'h')), std::string(40, 'h'));
  EXPECT_EQ(submenu::HelpLine(std::string(41, 'h')), std::string(40, 'h'));
}

// The points the author's preview hovers lie each in its own zone alone.
TEST(SubMenuZones, EachZonesPointLiesInItAlone) {
  for (int k = 1; k <= submenu::kSlots; ++k) {
    const submenu::Point p = submenu::SlotPoint(k);
    EXPECT_EQ(submenu::SlotAt(p.X, p.Y), k);
    EXPECT_FALSE(submenu::InCloseZone(p.X, p.Y)) << k;
  }
  const submenu::Point close = submenu::ClosePoint();
  EXPECT_TRUE(submenu::InCloseZone(close.X, close.Y));
  EXPECT_EQ(submenu::SlotAt(close.X, close.Y), 0);
  const submenu::Point rest = submenu::kRestPoint;
  EXPECT_FALSE(submenu::InCloseZone(rest.X, rest.Y));
  EXPECT_EQ(submenu::SlotAt(rest.X, rest.Y), 0);
}

namespace {

class SubMenu : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    cd.Write("start.ini", "[VIEWER]\nViewer=on\n");
    cd.InstallProgram("start.exe");
    app::CreateWindows(config::DebugMode());
    Main->SetLeft(0);
    Main->SetTop(0);
    config::SetSubMenuFolder("Viewer");
  }
  void Viewer(const std::string& ini) { cd.Write("Viewer/viewer.ini", ini); }
  // Shows the sub-menu modally; `user` acts while it is up.
  void Show(const std::function<void(TViewerForm&)>& user) {
    headless::OnModal([user](TForm& f) { user(static_cast<TViewerForm&>(f)); });
    ViewerForm->ShowModal();
  }
  void PointAt(TViewerForm& v, int x, int y) {
    headless::SetPointer(v.Left() + x, v.Top() + y);
    headless::Advance(100);
  }

  testsupport::TempCd cd;
};

// A viewer.ini: the count and one section per entry, each with its name and extra lines.
std::string Entries(const std::string& count, const std::vector<std::string>& names,
                    const std::vector<std::string>& extra = {}) {
  std::string ini = "[BUTTONS]\nAnzahl=" + count + "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    ini += "[ButtON" + std::to_string(i + 1) + "]\nName=" + names[i] + "\n";
    if (i < extra.size()) ini += extra[i];
  }
  return ini;
}

// Bold captions have 8 pixels a character in the headless font: 28 fit in 225.
const std::string kWraps = "Betrachter fuer Handbuecher installieren";

}  // namespace

TEST_F(SubMenu, CountTextsHideSlotsAndChooseTheShift) {
  struct Case {
    const char* count;
    int shown, wrappedTop;  // slot 1 wrapped
  } cases[] = {{"3", 3, 100}, {"5", 5, 102}, {"6", 6, 102}, {"0", 6, 100}, {"03", 6, 100}, {"", 6, 100}, {"3a", 6, 100}};
  for (const Case& c : cases) {
    SetUp();
    Viewer(Entries(c.count, {kWraps, "Zwei", "Drei"}));
    Show([&](TViewerForm& v) {
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v.lblButtonText[i]->Visible(), i < c.shown) << c.count << " slot " << i + 1;
        EXPECT_EQ(v.imgPfeil[i]->Visible(), i < c.shown) << c.count << " slot " << i + 1;
        EXPECT_EQ(v.lblButtonText[i]->Width(), 225);
      }
      EXPECT_EQ(v.lblButtonText[0]->Top(), c.wrappedTop) << c.count;
      EXPECT_EQ(v.lblButtonText[0]->Height(), 30) << c.count;
      EXPECT_EQ(v.lblButtonText[1]->Top(), 141) << c.count;
      EXPECT_EQ(v.lblButtonText[1]->Height(), 16) << c.count;
      v.Close();
    });
    TearDown();
  }
}

TEST_F(SubMenu, EachActivationRereadsTheFileWithoutAccumulating) {
  Viewer(Entries("3", {"Eins", "Zwei", kWraps}, {"", "", "Hilfstext=Alte Hilfe\n"}));
  Show([](TViewerForm& v) { v.Close(); });
  EXPECT_EQ(ViewerForm->lblButtonText[2]->Top(), 164);

  Viewer(Entries("6", {"Eins & Zwei", "Zwei", kWraps}));  // Hilfstext removed, count raised
  Show([&](TViewerForm& v) {
    EXPECT_EQ(v.lblButtonText[2]->Top(), 166) << "shift 7 for \"6\", from the reset top";
    EXPECT_FALSE(v.lblButtonText[5]->Visible()) << "a slot hidden once stays hidden";
    EXPECT_EQ(v.lblButtonText[0]->Caption(), "Eins & Zwei") << "captions are not escaped";
    PointAt(v, 200, 170);
    EXPECT_EQ(v.lblInfo->Caption(), "Alte Hilfe") << "a removed key keeps its old value";
    v.Close();
  });
}

TEST_F(SubMenu, ClicksOpenEntriesBelowTheSubMenuFolderAndTheCloseZoneEndsTheShowing) {
  cd.Write("Viewer/Tool/Mein Setup.exe", "MZ");
  Viewer(Entries("2", {"Eins", "Zwei"}, {"Pfad=.\\Tool\nDatei=Mein Setup.exe\n", "Datei=fehlt.txt\n"}));
  const std::string folder = cd.WinRoot() + "Viewer\\Tool\\";
  int activations = 0;
  ViewerForm->OnActivate = [&] {
    ++activations;
    ViewerForm->FormActivate();
  };
  Show([&](TViewerForm& v) {
    PointAt(v, 200, 110);
    EXPECT_EQ(v.lblInfo->Caption(), "");
    headless::ClearLog();
    headless::Press(v, 200, 110);
    EXPECT_EQ(headless::Log(), (std::vector<std::string>{"cursor crHourGlass", "sleep 2000",
                                                         "shell " + folder + "Mein Setup.exe||" + folder + "|1",
                                                         "cursor crDefault"}));
    EXPECT_EQ(v.lblDebugText1->Caption(), "Pfad *** " + folder);
    EXPECT_EQ(v.lblDebugText2->Caption(), "Pfad mit Datei *** " + folder + "Mein Setup.exe");
    EXPECT_EQ(v.lblDebugText2->Width(), 500);

    PointAt(v, 200, 140);
    headless::Press(v, 200, 140);
    EXPECT_EQ(headless::Messages().back(), "Die Datei fehlt.txt konnte auf der CD nicht gefunden werden. Wenden Sie "
                                           "sich bitte an die Hotline.");
    EXPECT_EQ(activations, 2) << "closing the message box activates the sub-menu again";

    PointAt(v, 460, 310);
    EXPECT_TRUE(v.BevelButtonClose->Visible());
    EXPECT_EQ(v.lblInfo->Caption(), "Installationen beenden");
    headless::Press(v, 460, 310);
    EXPECT_EQ(v.ModalResult(), TModalResult::mrCancel);
    EXPECT_EQ(v.lblDebugText1->Caption(), "Pfad *** ");
  });
  EXPECT_FALSE(headless::WindowShown(*ViewerForm));
  EXPECT_TRUE(headless::WindowEnabled(*Main));
}

// As on the main window: keys typed in a launch's pause and a held key's repeats act on nothing.
TEST_F(SubMenu, KeysDuringThePauseAndHeldKeysActOnNothing) {
  const struct {
    const char* what;
    std::vector<int> paused;  // keys typed during the pause (negative: a repeat of a held key)
    std::vector<int> after;   // keys after the next tick
    std::size_t launches;
  } cases[] = {
      {"five Returns", {13, 13, 13, 13, 13}, {}, 1},
      {"Return held through the pause and after it", {-13, -13}, {-13, -13}, 1},
      {"Space held, then a new Space", {-32}, {32}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    cd.Write("Viewer/Tool/setup.exe", "MZ");
    Viewer(Entries("2", {"Eins", "Zwei"}, {"Pfad=Tool\nDatei=setup.exe\n"}));
    Show([&](TViewerForm& v) {
      PointAt(v, -50, -50);
      headless::Key(v, TForm::KeyDown);
      headless::OnPause([&] {
        headless::OnPause(nullptr);
        for (int k : c.paused) headless::Key(v, std::abs(k), false, k < 0);
      });
      headless::ClearLog();
      EXPECT_TRUE(headless::Key(v, TForm::KeyEnter));
      headless::Advance(100);
      EXPECT_TRUE(v.BevelButton[0]->Visible()) << "the next tick shows the selection again";
      for (int k : c.after) headless::Key(v, std::abs(k), false, k < 0);
      EXPECT_EQ(std::count_if(headless::Log().begin(), headless::Log().end(),
                              [](const std::string& l) { return l.rfind("shell ", 0) == 0; }),
                static_cast<long>(c.launches));
      EXPECT_TRUE(v.Modal()) << "nothing closed the sub-menu";
      v.Close();
    });
    TearDown();
  }
}

// The keys go round the tracked entries and the close zone, each raising that zone's frame
// alone and showing its help line: Down past the close zone wraps to the first entry, Up from
// the first to the close zone.
TEST_F(SubMenu, KeysGoRoundTheEntriesAndTheCloseZone) {
  Viewer(Entries("2", {"Eins", "Zwei"}, {"Hilfstext=Hilfe eins\n", "Hilfstext=Hilfe zwei\n"}));
  Show([&](TViewerForm& v) {
    PointAt(v, -50, -50);
    const auto shows = [&v](int zone) {  // 1 and 2: the entries, 0: the close zone
      for (int i = 0; i < 6; ++i) EXPECT_EQ(v.BevelButton[i]->Visible(), i + 1 == zone) << "slot " << i + 1;
      EXPECT_EQ(v.BevelButtonClose->Visible(), zone == 0);
      return v.lblInfo->Caption();
    };
    const struct {
      int key, zone;
      const char* info;
    } steps[] = {
        {TForm::KeyDown, 1, "Hilfe eins"},  {TForm::KeyDown, 2, "Hilfe zwei"},
        {TForm::KeyTab, 0, "Installationen beenden"}, {TForm::KeyDown, 1, "Hilfe eins"},
        {TForm::KeyUp, 0, "Installationen beenden"},  {TForm::KeyBackTab, 2, "Hilfe zwei"},
    };
    for (const auto& s : steps) {
      EXPECT_TRUE(headless::Key(v, s.key));
      EXPECT_EQ(shows(s.zone), s.info) << "key " << s.key;
    }
    EXPECT_TRUE(headless::Key(v, TForm::KeyEscape));
    EXPECT_EQ(v.ModalResult(), TModalResult::mrCancel) << "Escape closes the sub-menu";
  });
}

// The sub-menu lives on hidden between showings: what a screen reader kept of it while it was
// open starts nothing once it is closed.
TEST_F(SubMenu, AReadersActionOnTheClosedSubMenuStartsNothing) {
  cd.Write("Viewer/Tool/setup.exe", "MZ");
  Viewer(Entries("1", {"Eins"}, {"Pfad=Tool\nDatei=setup.exe\n"}));
  auto shells = [] {
    return std::count_if(headless::Log().begin(), headless::Log().end(),
                         [](const std::string& l) { return l.rfind("shell ", 0) == 0; });
  };
  Show([&](TViewerForm& v) {
    v.AccessibleAction(0);
    EXPECT_EQ(shells(), 1) << "while it is open, as a click";
    v.Close();
  });
  ViewerForm->AccessibleAction(0);
  ViewerForm->AccessibleAction(1);
  EXPECT_EQ(shells(), 1);
  EXPECT_TRUE(headless::WindowEnabled(*Main));
  EXPECT_FALSE(Application.Terminated());
}

TEST_F(SubMenu, TheTimerRunsWhileTheWindowIsHidden) {
  Viewer(Entries("1", {"Eins"}));
  Show([](TViewerForm& v) { v.Close(); });
  headless::SetPointer(ViewerForm->Left() + 200, ViewerForm->Top() + 110);
  headless::Advance(100);
  EXPECT_TRUE(ViewerForm->BevelButton[0]->Visible());
  EXPECT_EQ(ViewerForm->lblX->Caption(), "X = 200");
}

TEST(SubMenuKeys, TheEntriesThenTheCloseZoneAndEachShowsWhatHoveringShows) {
  struct Case {
    const char* count;
    int slots;
  } cases[] = {{"1", 1}, {"2", 2}, {"6", 6}, {"0", 1}, {"", 1}, {"9", 6}, {"04", 4}};
  for (const Case& c : cases) {
    submenu::HoverInput in;
    in.CountText = c.count;
    for (int i = 0; i < 6; ++i) in.HelpTexts[i] = "Hilfe " + std::to_string(i + 1);
    const std::vector<submenu::Zone> order = submenu::ZoneOrder(in);
    ASSERT_EQ(static_cast<int>(order.size()), c.slots + 1) << c.count;
    EXPECT_EQ(order.back(), submenu::Zone::Close);
    for (submenu::Zone zone : order) {
      submenu::HoverInput at = in;
      const submenu::Point p =
          zone == submenu::Zone::Close ? submenu::ClosePoint() : submenu::SlotPoint(static_cast<int>(zone));
      at.X = p.X;
      at.Y = p.Y;
      const submenu::HoverResult hover = submenu::TrackPointer(at);
      const submenu::HoverResult keyed = submenu::ShowZone(in, zone);
      EXPECT_EQ(keyed.Slots, hover.Slots) << c.count;
      EXPECT_EQ(keyed.Close, hover.Close) << c.count;
      EXPECT_EQ(keyed.Info, hover.Info) << c.count;
      EXPECT_EQ(submenu::ShownZone(keyed), zone) << c.count;
    }
  }
}

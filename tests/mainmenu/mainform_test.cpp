// TMain on the headless back-end: composition from the start-up file, the timer's hover
// tracking and the click dispatch with its launches and messages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Windows.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "mainmenu/MainForm.h"
#include "mainmenu/MainLayout.h"
#include "menu/Count.h"
#include "menu/DebugStrip.h"
#include "platform/framework/Scale.h"
#include "platform/headless/Headless.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TempCd.h"

using namespace vcl;

namespace {

class MainMenu : public testsupport::ProgramTest {
 protected:

  // Writes the start-up file and creates the three windows as start-up does.
  void Start(const std::string& ini, std::initializer_list<const char*> args = {}) {
    cd.Write("start.ini", ini);
    cd.InstallProgram("start.exe", args);
    app::CreateWindows(config::DebugMode());
    Main->SetLeft(100);
    Main->SetTop(50);
  }
  // One tick with the pointer at window coordinates.
  void PointAt(int x, int y) {
    headless::SetPointer(100 + x, 50 + y);
    headless::Advance(100);
  }
  void PressAt(int x, int y) {
    PointAt(x, y);
    headless::ClearLog();
    headless::Press(*Main, x, y);
  }
  std::vector<std::string> Shells() const {
    std::vector<std::string> s;
    for (const auto& l : headless::Log())
      if (l.rfind("shell ", 0) == 0) s.push_back(l.substr(6));
    return s;
  }

  testsupport::TempCd cd;
};

// A start-up file's entries: the count and one section per entry, with its name and extra lines.
std::string Entries(const std::string& count, const std::vector<std::string>& names,
                    const std::vector<std::string>& extra = {}) {
  std::string ini = "[BUTTONS]\nAnzahl=" + count + "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    ini += "[BUTTON" + std::to_string(i + 1) + "]\nName=" + names[i] + "\n";
    if (i < extra.size()) ini += extra[i];
  }
  return ini;
}

// With the headless font a bold caption has 8 pixels a character: 28 fit in 230.
const std::string kTwoLines = "Installation der Praxissoftware";             // 31 characters
const std::string kThreeLines = "Installation der neuen Praxissoftware mit allen Modulen und Daten";

}  // namespace

TEST_F(MainMenu, ExactCountsPlaceAndHideTheSlots) {
  Start(Entries("3", {"Eins", "Zwei", "Drei"}));
  EXPECT_EQ(Main->SlotFrame(0)->Top(), 90);
  EXPECT_EQ(Main->SlotFrame(1)->Top(), 135);
  EXPECT_EQ(Main->SlotFrame(2)->Top(), 180);
  EXPECT_EQ(Main->SlotFrame(2)->Height(), 45);
  EXPECT_EQ(Main->imgPfeil[1]->Top(), 152);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Main->SlotCaption(i)->Top(), 104 + 45 * i);
    EXPECT_EQ(Main->SlotCaption(i)->Width(), 230);
    EXPECT_TRUE(Main->SlotCaption(i)->Visible());
  }
  for (int i = 3; i < 6; ++i) {
    EXPECT_FALSE(Main->SlotCaption(i)->Visible());
    EXPECT_FALSE(Main->imgPfeil[i]->Visible());
  }
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Main->SlotFrame(i)->Visible()) << "frames start hidden";
}

TEST_F(MainMenu, OtherCountTextsKeepTheDesignPlacesAndDecideTheWrapRule) {
  struct Case {
    const char* count;
    int wantTop, wantHeight;  // entry 1 with a three-line name
  } cases[] = {{"", 79, 45},   {"03", 79, 45}, {"7", 88, 32},
               {"2", 89, 45},  {"4", 90, 32},  {"0x4", 79, 45}};  // v of "0x4" is 0, not 4
  for (const Case& c : cases) {
    SetUp();
    Start(Entries(c.count, {kThreeLines, "Zwei"}));
    EXPECT_EQ(Main->SlotCaption(0)->Top(), c.wantTop) << c.count;
    EXPECT_EQ(Main->SlotCaption(0)->Height(), c.wantHeight) << c.count;
    if (!menu::ExactCount(c.count)) {
      for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Main->SlotCaption(i)->Visible()) << c.count;
        EXPECT_EQ(Main->SlotFrame(i)->Top(), 90 + 30 * i) << c.count;
      }
    }
    TearDown();
  }
}

TEST_F(MainMenu, CaptionsWrapByTheirMeasuredLines) {
  const std::string longWord(40, 'W');
  Start(Entries("5", {"Eins", kTwoLines, longWord, "Fragen & Antworten", "A & B & C"}));
  EXPECT_EQ(Main->SlotCaption(1)->Top(), 120);
  EXPECT_EQ(Main->SlotCaption(1)->Height(), 32);
  EXPECT_EQ(Main->SlotCaption(0)->Top(), 97);
  EXPECT_EQ(Main->SlotCaption(0)->Height(), 16);
  EXPECT_EQ(Main->SlotCaption(2)->Height(), 16) << "a single long word stays on one line";
  EXPECT_EQ(Main->SlotCaption(2)->Top(), 157);
  EXPECT_EQ(Main->SlotCaption(3)->Caption(), "Fragen && Antworten");
  EXPECT_EQ(Main->SlotCaption(4)->Caption(), "A && B & C");
}

TEST_F(MainMenu, BrandsTitlesAndExtraEntries) {
  struct Case {
    const char* ini;
    TImage* TMain::*picture;  // nullptr: none shown
    const char* header;
    bool oneLine, highShown, lowShown;
  } cases[] = {
      {"", &TMain::imgQUAREL, "", true, false, false},
      {"[BACK]\nback=quarel\n", &TMain::imgQUAREL, "QUAREL Praxisl\xF6sungen", true, false, false},
      {"[BACK]\nback=meldor\n", &TMain::imgMeldor, "MELDOR Praxisl\xF6sungen", true, false, false},
      {"[BACK]\nback=povane\n", &TMain::imgPovane, "POVANE Praxisl\xF6sungen", true, false, false},
      {"[BACK]\nback=zempa\n[HEADER]\nheader=Z & Co\n", &TMain::imgZEMPA, "Z && Co", true, false, false},
      {"[BACK]\nback=Quarel\n", nullptr, "", true, false, false},
      {"[HEADER]\nheader=Oben\nheader2=Unten\n", &TMain::imgQUAREL, "Oben", false, true, true},
      {"[HEADER]\nheader2=Unten\n", &TMain::imgQUAREL, "", false, false, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Start(c.ini);
    for (TImage* TMain::*img : {&TMain::imgQUAREL, &TMain::imgMeldor, &TMain::imgPovane, &TMain::imgZEMPA, &TMain::imgXtra}) {
      EXPECT_EQ((Main.get()->*img)->Visible(), img == c.picture) << c.ini;
    }
    if (c.picture) {
      EXPECT_EQ((Main.get()->*c.picture)->BoundsRect().Right, 585) << c.ini;
    }
    EXPECT_EQ(Main->lblHeader->Caption(), c.header) << c.ini;
    EXPECT_EQ(Main->lblHeader->Visible(), c.oneLine) << c.ini;
    EXPECT_EQ(Main->lblHeaderHigh->Visible(), c.highShown) << c.ini;
    EXPECT_EQ(Main->lblHeaderLow->Visible(), c.lowShown) << c.ini;
    TearDown();
  }

  SetUp();
  Start("[DEMO]\nDemo = on\n[VIEWER]\nViewer=On\n[SUPPORT]\nTEL=Tel. 0800 & mehr\n");
  EXPECT_TRUE(Main->lblButtonExtra1->Visible());
  EXPECT_TRUE(Main->imgExtra1->Visible());
  EXPECT_FALSE(Main->lblButtonExtra2->Visible()) << "\"On\" is not \"on\"";
  EXPECT_EQ(Main->lblTel->Caption(), "Tel. 0800 & mehr") << "contact lines are not escaped";
}

TEST_F(MainMenu, LicenceLinkFollowsItsFile) {
  cd.Write("lizenz/lizenz.txt", "Lizenz");
  Start("");
  EXPECT_TRUE(Main->lblLizenz->Visible());
  EXPECT_EQ(Main->lblLizenz->Left(), 305);
  PointAt(310, 390);
  EXPECT_TRUE(Main->BevelButtonLizenz->Visible());
  EXPECT_TRUE(Main->lblLizenz->Font().Underline);
  EXPECT_EQ(Main->lblLizenz->Font().Color, clBlue);
  EXPECT_EQ(Screen.Cursor(), TCursor::crHandPoint);
  EXPECT_EQ(Main->lblInfo->Caption(), "Lizenzbedingungen anzeigen");
  PointAt(10, 10);
  EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
  EXPECT_EQ(Main->lblLizenz->Font().Color, clGray);

  TearDown();
  SetUp();
  std::filesystem::remove(cd.Root() / "lizenz" / "lizenz.txt");
  Start("");
  EXPECT_FALSE(Main->lblLizenz->Visible());
  Screen.SetCursor(TCursor::crHourGlass);
  PointAt(310, 390);
  EXPECT_FALSE(Main->BevelButtonLizenz->Visible());
  EXPECT_EQ(Screen.Cursor(), TCursor::crHourGlass) << "an untracked link leaves the cursor alone";
}

TEST_F(MainMenu, AMissingCustomPictureStopsCompositionWithTheLoadersMessage) {
  Start(Entries("2", {"Eins", "Zwei"}) + "[BACK]\nback=custom\n[HEADER]\nheader=Titel\n");
  ASSERT_EQ(headless::Messages().size(), 1u);
  const std::string& m = headless::Messages()[0];
  EXPECT_EQ(m.rfind("Datei ", 0), 0u) << m;
  EXPECT_NE(m.find("xtra.jpg kann nicht ge\xF6" "ffnet werden. "), std::string::npos) << m;
  EXPECT_TRUE(Main->imgQUAREL->Visible()) << "the brand images were not yet hidden";
  EXPECT_EQ(Main->lblHeader->Caption(), "lblHeader") << "titles were not yet set";
  EXPECT_TRUE(Main->SlotCaption(5)->Visible()) << "entries were not arranged";
  EXPECT_TRUE(Main->lblLizenz->Visible()) << "the licence link stays, file or not";
  EXPECT_EQ(Main->lblTel->Caption(), "") << "the captions before the picture were set";
}

TEST_F(MainMenu, HoverRaisesTheFrameAndWritesTheHelpLine) {
  Start(Entries("2", {"Eins", "Zwei"}, {"", "Hilfstext=Zweite Hilfe & mehr\n"}));
  PointAt(100, 150);
  EXPECT_TRUE(Main->SlotFrame(1)->Visible());
  EXPECT_EQ(Main->lblInfo->Caption(), "Zweite Hilfe && mehr");
  EXPECT_EQ(Main->lblX->Caption(), "X = 100");
  EXPECT_EQ(Main->lblY->Caption(), "Y = 150");
  PointAt(100, 140);
  EXPECT_FALSE(Main->SlotFrame(1)->Visible());
  EXPECT_EQ(Main->lblInfo->Caption(), "");
  PointAt(-5, -7);
  EXPECT_EQ(Main->lblX->Caption(), "X = -5");
}

TEST_F(MainMenu, AClickOnAnEntryChecksAndLaunchesAfterThePause) {
  cd.Write("Handbuch/handbuch.pdf", "%PDF");
  Start(Entries("2", {"Eins", "Zwei"}, {"", "Pfad=\\Handbuch\nDatei=handbuch.pdf /seite 2\n"}));
  headless::SetAssociations({".pdf"});
  PressAt(100, 150);
  const std::string folder = cd.WinRoot() + "Handbuch\\";
  EXPECT_EQ(headless::Log(), (std::vector<std::string>{
                                 "cursor crHourGlass", "sleep 2000",
                                 "shell " + folder + "handbuch.pdf|/seite 2|" + folder + "|1", "cursor crDefault"}));
  EXPECT_EQ(Main->lblDebugText1->Caption(), "Pfad ***  " + folder);
  EXPECT_EQ(Main->lblDebugText2->Caption(), "Pfad mit Datei ***  " + folder + "handbuch.pdf");
  EXPECT_EQ(Main->lblDebugText1->Width(), 550);
  EXPECT_FALSE(Main->SlotFrame(1)->Visible());
}

TEST_F(MainMenu, RefusedTargetsAndPressesOutsideDoNotLaunch) {
  Start(Entries("2", {"Eins", "Zwei"}, {"Pfad=Docs\nDatei=fehlt.pdf\n"}));
  PressAt(100, 100);
  EXPECT_TRUE(Shells().empty());
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0], "Die Datei " + cd.WinRoot() + "Docs\\fehlt.pdf konnte auf der CD nicht gefunden "
                                     "werden. Wenden Sie sich bitte an die Hotline.");

  PressAt(400, 50);
  EXPECT_TRUE(headless::Log().empty());
  EXPECT_EQ(Main->lblDebugText1->Caption(), "Pfad ***  ");
  EXPECT_EQ(Main->lblDebugText2->Caption(), "Pfad mit Datei ***  ");

  PointAt(100, 100);
  headless::ClearLog();
  headless::Press(*Main, 100, 100, true);
  EXPECT_TRUE(headless::Log().empty()) << "the second press of a double click is not acted on";
}

TEST_F(MainMenu, APressActsOnTheFramesOfTheLastTick) {
  cd.Write("a.txt", "x");
  Start(Entries("1", {"Eins"}, {"Datei=" + cd.WinRoot() + "a.txt\n"}));
  headless::SetAssociations({".txt"});
  PointAt(100, 100);
  headless::SetPointer(0, 0);  // moved away, but no tick since
  headless::ClearLog();
  headless::Press(*Main, 0, 0);
  EXPECT_EQ(Shells().size(), 1u);
}

TEST_F(MainMenu, OverlappingZonesLetOnlyTheEntryAct) {
  cd.Write("demo/setup.exe", "MZ");
  cd.Write("x.exe", "MZ");
  Start(Entries("06", {"1", "2", "3", "4"}, {"", "", "", "Datei=" + cd.WinRoot() + "x.exe\n"}) + "[DEMO]\nDemo=on\n");
  PressAt(100, 275);
  EXPECT_EQ(Shells(), std::vector<std::string>{cd.WinRoot() + "x.exe|||1"});
}

TEST_F(MainMenu, TheDemoEntryRunsTheInstallerWithDashDOnlyInDebugMode) {
  cd.Write("demo/setup.exe", "MZ");
  for (bool debug : {false, true}) {
    SetUp();
    if (debug) {
      Start("[DEMO]\nDemo=on\n", {"-d"});
    } else {
      Start("[DEMO]\nDemo=on\n");
    }
    PressAt(100, 275);
    const std::string folder = cd.WinRoot() + "demo\\";
    EXPECT_EQ(Shells(), std::vector<std::string>{folder + "setup.exe|" + (debug ? "-d" : "") + "|" + folder + "|1"});
    TearDown();
  }
  SetUp();
  std::filesystem::remove(cd.Root() / "demo" / "setup.exe");
  Start("[DEMO]\nDemo=on\n");
  PressAt(100, 275);
  EXPECT_EQ(headless::Messages(), std::vector<std::string>{"Die Demosoftware befindet sich nicht im Verzeichnis Demo. "
                                                           "Setzten Sie sich bitte mit der Hotline in Verbindung."});
  EXPECT_EQ(Main->lblDebugText2->Caption(), "Pfad mit Datei ***  " + cd.WinRoot() + "demo\\setup.exe");
}

TEST_F(MainMenu, TheSubMenuOpensFromViewerThenZusatzsoftware) {
  struct Case {
    bool viewer, zusatz;
    const char* folder;  // nullptr: the message
  } cases[] = {{true, true, "Viewer"}, {false, true, "Zusatzsoftware"}, {false, false, nullptr}};
  for (const Case& c : cases) {
    SetUp();
    std::filesystem::remove_all(cd.Root() / "Viewer");
    std::filesystem::remove_all(cd.Root() / "Zusatzsoftware");
    if (c.viewer) cd.Write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n");
    if (c.zusatz) cd.Write("Zusatzsoftware/viewer.ini", "[BUTTONS]\nAnzahl=2\n");
    cd.Write("lizenz/lizenz.txt", "x");
    Start("[VIEWER]\nViewer=on\n");
    bool infoHidden = false;
    headless::OnModal([&](TForm& f) {
      infoHidden = !Main->lblInfo->Visible();
      EXPECT_EQ(&f, ViewerForm.get());
      PointAt(510, 290);  // over the main window's close zone while the sub-menu is up
      f.Close();
    });
    PressAt(100, 290);
    if (c.folder) {
      EXPECT_EQ(config::SubMenuFolder(), c.folder);
      EXPECT_TRUE(infoHidden);
      EXPECT_TRUE(Main->lblInfo->Visible());
      EXPECT_EQ(std::count(headless::Log().begin(), headless::Log().end(), "modal ViewerForm"), 1);
    } else {
      EXPECT_EQ(headless::Messages(), std::vector<std::string>{
                                          "Die Zusatzsoftware befindet sich weder im Verzeichnis Viewer noch im "
                                          "Verzeichnis Zusatzsoftware. Setzten Sie sich bitte mit der Hotline in "
                                          "Verbindung."});
    }
    EXPECT_FALSE(Application.Terminated()) << "a press that opens the sub-menu never closes the program";
    EXPECT_TRUE(Shells().empty());
    TearDown();
  }
}

TEST_F(MainMenu, TheCloseZoneEndsTheProgramAndTheLicenceLinkOpensTheTerms) {
  cd.Write("lizenz/lizenz.txt", "x");
  Start("");
  headless::SetAssociations({".txt"});
  PressAt(310, 390);
  const std::string folder = cd.WinRoot() + "lizenz\\";
  EXPECT_EQ(Shells(), std::vector<std::string>{folder + "lizenz.txt||" + folder + "|1"});
  EXPECT_FALSE(Application.Terminated());
  PressAt(510, 290);
  EXPECT_TRUE(Application.Terminated());
}

namespace {
// Which of the main window's frames are raised, as a compact text: slots by number, then d, v, c, l.
std::string Raised() {
  std::string s;
  for (int i = 0; i < 6; ++i)
    if (Main->SlotFrame(i)->Visible()) s += std::to_string(i + 1);
  if (Main->BevelExtra1->Visible()) s += "d";
  if (Main->BevelExtra2->Visible()) s += "v";
  if (Main->BevelButtonClose->Visible()) s += "c";
  if (Main->BevelButtonLizenz->Visible()) s += "l";
  return s;
}
}  // namespace

TEST_F(MainMenu, KeysMoveTheSelectionInReadingOrderAndRaiseItsFrameAtOnce) {
  cd.Write("lizenz/lizenz.txt", "x");
  Start(Entries("2", {"Eins", "Zwei"}, {"Hilfstext=Erste Hilfe\n"}) + "[DEMO]\nDemo=on\n[VIEWER]\nViewer=on\n");
  Main->Show();
  PointAt(-50, -50);  // the pointer parked outside
  struct Step {
    int key;
    const char* raised;
    const char* info;
  } steps[] = {
      {TForm::KeyDown, "1", "Erste Hilfe"},  {TForm::KeyDown, "2", ""},
      {TForm::KeyTab, "d", "Demosoftware"},  {TForm::KeyDown, "v", "Zusatzsoftware"},
      {TForm::KeyDown, "l", "Lizenzbedingungen anzeigen"}, {TForm::KeyDown, "c", "Installationen beenden"},
      {TForm::KeyDown, "1", "Erste Hilfe"},  {TForm::KeyUp, "c", "Installationen beenden"},
      {TForm::KeyBackTab, "l", "Lizenzbedingungen anzeigen"},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(headless::Key(*Main, s.key));
    EXPECT_EQ(Raised(), s.raised) << "key " << s.key;
    EXPECT_EQ(Main->lblInfo->Caption(), s.info);
  }
  // The link looks as under the pointer; the ticks keep the selection while the pointer rests.
  EXPECT_TRUE(Main->lblLizenz->Font().Underline);
  EXPECT_EQ(Main->lblLizenz->Font().Color, clBlue);
  headless::Advance(300);
  EXPECT_EQ(Raised(), "l");
  // Each change of the selection is announced to a screen reader, by the item's place.
  EXPECT_EQ(headless::Announced(*Main), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 5, 4}));
}

TEST_F(MainMenu, ReturnAndSpaceActThroughTheClickDispatch) {
  cd.Write("Handbuch/handbuch.pdf", "%PDF");
  Start(Entries("2", {"Eins", "Zwei"}, {"Pfad=\\Handbuch\nDatei=handbuch.pdf /seite 2\n"}));
  headless::SetAssociations({".pdf"});
  PressAt(100, 100);
  // A copy: the log goes on growing after this line.
  const std::vector<std::string> clicked = headless::Log();  // NOLINT(performance-unnecessary-copy-initialization)
  const std::string debug1 = Main->lblDebugText1->Caption(), debug2 = Main->lblDebugText2->Caption();
  ASSERT_EQ(clicked.size(), 4u) << "the click launched after the pause";

  int round = 0;
  for (int key : {TForm::KeyEnter, TForm::KeySpace}) {
    PointAt(-50 - round++, -50);  // moved: the last round's selection is gone
    EXPECT_FALSE(headless::Key(*Main, key)) << "nothing selected: nothing to act on";
    EXPECT_TRUE(headless::Key(*Main, TForm::KeyDown));
    headless::ClearLog();
    EXPECT_TRUE(headless::Key(*Main, key));
    EXPECT_EQ(headless::Log(), clicked);
    EXPECT_EQ(Main->lblDebugText1->Caption(), debug1);
    EXPECT_EQ(Main->lblDebugText2->Caption(), debug2);
    EXPECT_FALSE(Main->SlotFrame(0)->Visible()) << "the press lowers the frames as a click does";
  }
}

TEST_F(MainMenu, ThePointerTakesOverWhenItMovesOrPresses) {
  cd.Write("a.txt", "x");
  cd.Write("b.txt", "x");
  Start(Entries("3", {"Eins", "Zwei", "Drei"},
                {"Datei=" + cd.WinRoot() + "a.txt\n", "Datei=" + cd.WinRoot() + "b.txt\n"}));
  headless::SetAssociations({".txt"});
  PointAt(400, 50);
  headless::Key(*Main, TForm::KeyDown);
  EXPECT_EQ(Raised(), "1");
  PointAt(100, 150);  // onto entry 2
  EXPECT_EQ(Raised(), "2");
  EXPECT_EQ(Main->lblInfo->Caption(), "");
  headless::Key(*Main, TForm::KeyDown);
  EXPECT_EQ(Raised(), "3") << "the keys go on from the zone under the pointer";

  // Selected by a key, then a press where the pointer rests outside every zone: nothing acts.
  PointAt(400, 50);
  headless::Key(*Main, TForm::KeyDown);
  headless::ClearLog();
  headless::Press(*Main, 400, 50);
  EXPECT_TRUE(Shells().empty());
  // Selected by a key, then the pointer moved onto entry 2 and pressed before any tick.
  headless::Key(*Main, TForm::KeyDown);
  EXPECT_EQ(Raised(), "1");
  headless::SetPointer(100 + 100, 50 + 150);
  headless::ClearLog();
  headless::Press(*Main, 100, 150);
  EXPECT_EQ(Shells(), std::vector<std::string>{cd.WinRoot() + "b.txt|||1"});
}

// A move the window system reports is met at once by the tick's rules, without waiting for it.
TEST_F(MainMenu, AReportedMoveRaisesTheFrameBeforeAnyTick) {
  Start(Entries("2", {"Eins", "Zwei"}, {"", "Hilfstext=Zweite Hilfe\n"}));
  headless::Move(*Main, 100, 150);
  EXPECT_EQ(Raised(), "2");
  EXPECT_EQ(Main->lblInfo->Caption(), "Zweite Hilfe");
  EXPECT_EQ(Main->lblX->Caption(), "X = 100");
  headless::Move(*Main, 100, 140);
  EXPECT_EQ(Raised(), "");
  EXPECT_EQ(Main->lblInfo->Caption(), "");
  // A zone the keys selected holds while the reports find the pointer where it rested.
  headless::Key(*Main, TForm::KeyDown);
  EXPECT_EQ(Raised(), "1");
  headless::Move(*Main, 100, 140);
  EXPECT_EQ(Raised(), "1");
  headless::Move(*Main, 100, 150);
  EXPECT_EQ(Raised(), "2");
  // After a press the moves wait for the tick: presses that queued behind them in a launch's
  // pause meet the frames the launch lowered.
  headless::Press(*Main, 100, 150);
  headless::Move(*Main, 100, 105);
  EXPECT_EQ(Raised(), "");
  headless::Advance(100);
  EXPECT_EQ(Raised(), "1");
  headless::Move(*Main, 100, 150);
  EXPECT_EQ(Raised(), "2");
}

// The sub-menu meets a reported move at once too; the main window behind it, which takes no
// input while the sub-menu is up, gets none.
TEST_F(MainMenu, BehindTheSubMenuTheMainWindowTakesNoMove) {
  cd.Write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n[BUTTON1]\nName=Eins\n");
  Start("[VIEWER]\nViewer=on\n[BUTTONS]\nAnzahl=1\n[BUTTON1]\nName=Eins\n");
  bool subFrame = false;
  std::string before, after;
  headless::OnModal([&](TForm& f) {
    auto& v = static_cast<TViewerForm&>(f);
    headless::Move(v, 200, 110);
    subFrame = v.BevelButton[0]->Visible();
    before = Raised();
    headless::Move(*Main, 100, 105);  // onto entry 1
    after = Raised();
    f.Close();
  });
  PressAt(100, 290);
  EXPECT_TRUE(subFrame);
  EXPECT_EQ(before.find('1'), std::string::npos);
  EXPECT_EQ(after, before);
}

TEST_F(MainMenu, EscapeEndsTheProgramAsTheCloseZoneAndClosesTheSubMenuAndTheDialog) {
  cd.Write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n[BUTTON1]\nName=Betrachter\nDatei=" + cd.WinRoot() + "v.txt\n");
  cd.Write("v.txt", "x");
  Start("[VIEWER]\nViewer=on\n", {"-d"});
  headless::SetAssociations({".txt"});
  PointAt(-50, -50);
  bool subClosed = false;
  headless::OnModal([&](TForm& f) {
    if (&f == AboutForm.get()) {
      EXPECT_TRUE(headless::Key(f, TForm::KeyEscape));
      EXPECT_EQ(f.ModalResult(), TModalResult::mrCancel);
      return;
    }
    const std::vector<TAccessibleItem> items = f.AccessibleItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, "Betrachter");
    EXPECT_EQ(items[0].Role, TAccessibleRole::MenuItem);
    EXPECT_EQ(items[1].Name, "Beenden");
    EXPECT_EQ(items[1].Description, "Installationen beenden");
    EXPECT_EQ(items[1].Role, TAccessibleRole::PushButton);
    // The sub-menu by keys: its entry, then Escape.
    EXPECT_TRUE(headless::Key(f, TForm::KeyDown));
    EXPECT_TRUE(ViewerForm->BevelButton[0]->Visible());
    EXPECT_EQ(headless::Announced(f), std::vector<int>{0});
    EXPECT_TRUE(headless::Key(f, TForm::KeyEnter));
    EXPECT_EQ(Shells(), std::vector<std::string>{cd.WinRoot() + "v.txt|||1"});
    EXPECT_EQ(ViewerForm->lblDebugText2->Caption(), "Pfad mit Datei *** " + cd.WinRoot() + "v.txt");
    EXPECT_FALSE(headless::Key(*Main, TForm::KeyEscape)) << "the main window takes no keys meanwhile";
    EXPECT_TRUE(headless::Key(f, TForm::KeyEscape));
    subClosed = f.ModalResult() == TModalResult::mrCancel;
  });
  headless::Key(*Main, TForm::KeyDown);  // entry 1
  headless::Key(*Main, TForm::KeyDown);  // the sub-menu entry
  headless::ClearLog();
  EXPECT_TRUE(headless::Key(*Main, TForm::KeySpace));
  EXPECT_TRUE(subClosed);
  EXPECT_FALSE(Application.Terminated());
  Main->InfoButton->Click();
  EXPECT_FALSE(AboutForm->Visible());
  EXPECT_FALSE(Application.Terminated());
  EXPECT_TRUE(headless::Key(*Main, TForm::KeyEscape));
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(Main->lblDebugText1->Caption(), "Pfad ***  ") << "through the close zone's dispatch";
}

TEST_F(MainMenu, AScreenReaderFindsEachZoneWithItsNameHelpRoleAndAction) {
  cd.Write("lizenz/lizenz.txt", "x");
  cd.Write("a.txt", "x");
  Start(Entries("2", {"Fragen & Antworten", "Zwei"}, {"Datei=" + cd.WinRoot() + "a.txt\nHilfstext=Hilfe & mehr\n"}) +
        "[DEMO]\nDemo=on\n[VIEWER]\nViewer=on\n");
  headless::SetAssociations({".txt"});
  const std::vector<TAccessibleItem> items = Main->AccessibleItems();
  struct Want {
    const char* name;
    const char* description;
    TAccessibleRole role;
  } want[] = {
      {"Fragen & Antworten", "Hilfe & mehr", TAccessibleRole::MenuItem},
      {"Zwei", "", TAccessibleRole::MenuItem},
      {"Demo-Versionen", "Demosoftware", TAccessibleRole::MenuItem},
      {"Zusatzsoftware", "Zusatzsoftware", TAccessibleRole::MenuItem},
      {"Lizenzbedingungen", "Lizenzbedingungen anzeigen", TAccessibleRole::Link},
      {"Beenden", "Installationen beenden", TAccessibleRole::PushButton},
  };
  ASSERT_EQ(items.size(), std::size(want));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Name, want[i].name) << i;
    EXPECT_EQ(items[i].Description, want[i].description) << i;
    EXPECT_EQ(items[i].Role, want[i].role) << i;
  }
  EXPECT_EQ(items[1].Bounds.Top, 140);
  Main->Show();  // a reader acts on a window on the screen
  Main->SetLeft(100);
  Main->SetTop(50);
  PointAt(-50, -50);
  headless::ClearLog();
  Main->AccessibleAction(0);
  EXPECT_EQ(Shells(), std::vector<std::string>{cd.WinRoot() + "a.txt|||1"});
  EXPECT_EQ(Main->AccessibleFocus(), 0);
  Main->AccessibleAction(5);
  EXPECT_TRUE(Application.Terminated());
}

// Presses made while the menu stands still in a launch's pause are handled after it, before
// the next tick: against the frames the launch left hidden, so they start, open and close
// nothing. The tick after them raises the frame under the pointer again.
TEST_F(MainMenu, PressesDuringThePauseActOnNothing) {
  const struct {
    const char* what;
    int x, y;      // where the pointer goes during the pause and is pressed
    int presses;   // single presses there, each with its release
    int frame;     // the entry whose frame is under that place, or -1
  } cases[] = {
      {"the close zone", 510, 290, 1, -1},
      {"the same entry twice", 100, 100, 2, 0},
      {"another entry", 100, 150, 1, 1},
      {"Zusatzsoftware", 100, 290, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    cd.Write("Handbuch/handbuch.pdf", "%PDF");
    cd.Write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n");
    Start("[VIEWER]\nViewer=on\n" + Entries("2", {"Eins", "Zwei"}, {"Pfad=Handbuch\nDatei=handbuch.pdf\n",
                                                                 "Pfad=Handbuch\nDatei=handbuch.pdf\n"}));
    headless::SetAssociations({".pdf"});
    headless::OnPause([&] {
      headless::OnPause(nullptr);
      headless::SetPointer(100 + c.x, 50 + c.y);
      for (int i = 0; i < c.presses; ++i) headless::Click(*Main, c.x, c.y);
    });
    PressAt(100, 100);
    headless::Release(*Main, 100, 100);
    EXPECT_EQ(Shells().size(), 1u);
    EXPECT_FALSE(Application.Terminated());
    EXPECT_EQ(std::count(headless::Log().begin(), headless::Log().end(), "modal ViewerForm"), 0);
    headless::Advance(100);
    if (c.frame >= 0) {
      EXPECT_TRUE(Main->SlotFrame(c.frame)->Visible()) << "the next tick raises it";
    }
    EXPECT_EQ(Shells().size(), 1u);
    TearDown();
  }
}

// Keys typed while the program stands still in a launch's pause, and the repeats of a held key,
// act on nothing, as presses do; a new press once the next tick has shown the selection acts.
TEST_F(MainMenu, KeysDuringThePauseAndHeldKeysActOnNothing) {
  const struct {
    const char* what;
    int downs;                // Down presses that select the zone acted on
    std::vector<int> paused;  // keys typed during the pause (negative: a repeat of a held key)
    std::vector<int> after;   // keys after the next tick
    std::size_t launches;
  } cases[] = {
      {"five Returns", 1, {13, 13, 13, 13, 13}, {}, 1},
      {"Space and Return", 1, {32, 13}, {}, 1},
      {"Return held through the pause and after it", 1, {-13, -13, -13}, {-13, -13}, 1},
      {"Space held, then a new Return", 1, {-32, -32}, {13}, 2},
      {"the licence link, Return twice", 3, {13, 13}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    cd.Write("Handbuch/handbuch.pdf", "%PDF");
    cd.Write("lizenz/lizenz.txt", "x");
    Start(Entries("2", {"Eins", "Zwei"}, {"Pfad=Handbuch\nDatei=handbuch.pdf\n"}));
    headless::SetAssociations({".pdf", ".txt"});
    PointAt(-50, -50);
    for (int i = 0; i < c.downs; ++i) headless::Key(*Main, TForm::KeyDown);
    headless::OnPause([&] {
      headless::OnPause(nullptr);
      for (int k : c.paused) EXPECT_FALSE(headless::Key(*Main, std::abs(k), false, k < 0)) << "it waits";
    });
    headless::ClearLog();
    EXPECT_TRUE(headless::Key(*Main, TForm::KeyEnter));
    EXPECT_EQ(Shells().size(), 1u);
    headless::Advance(100);
    EXPECT_NE(Raised(), "") << "the next tick shows the selection again";
    for (int k : c.after) headless::Key(*Main, std::abs(k), false, k < 0);
    EXPECT_EQ(Shells().size(), c.launches);
    TearDown();
  }
}

// Every label sized to its text holds it at the device's size from the start: the licence
// link too, whose design leaves it at its size on the designer's screen until its font is set.
// The headless font has (Size + 1) / 2 pixels a character at the device's size as well.
TEST_F(MainMenu, LabelsHoldTheirTextAtTheDevicesScaleFromTheStart) {
  auto holdsText = [](const TLabel& l, double factor) {
    const DeviceScale scale{factor};
    const std::size_t chars = std::max<std::size_t>(1, StripHotkey(l.Caption()).size());
    auto charWidth = [&l](int size) { return (size + 1) / 2 + (l.Font().Bold ? 1 : 0); };
    const int device = scale.ToDevice(l.Left() + l.Width()) - scale.ToDevice(l.Left());
    return l.Width() >= static_cast<int>(chars) * charWidth(l.Font().Size) &&
           device >= static_cast<int>(chars) * charWidth(scale.FontSize(l.Font().Size));
  };
  auto checkAll = [&](TForm& form, double factor) {
    for (const auto& c : form.Controls()) {
      const auto* l = dynamic_cast<const TLabel*>(c.get());
      if (!l || !l->Visible() || !l->AutoSize() || l->WordWrap()) continue;
      EXPECT_TRUE(holdsText(*l, factor)) << '"' << l->Caption() << "\" is " << l->Width() << " wide";
    }
  };
  for (double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0}) {
    SCOPED_TRACE(factor);
    SetUp();
    Screen.SetScaleFactor(factor);
    cd.Write("lizenz/lizenz.txt", "x");
    Start("[HEADER]\nheader=Praxis\n[SUPPORT]\nHOTLINE=Hotline\nTEL=0800 123456\nMAIL=hilfe@example.org\n"
          "[VERSION]\nVersion=Version 2.1\n" + Entries("1", {"Eins"}));
    ASSERT_TRUE(Main->lblLizenz->Visible());
    EXPECT_TRUE(holdsText(*Main->lblLizenz, factor)) << "before any tick";
    PointAt(-50, -50);  // the tick gives the help line and the coordinates their texts
    checkAll(*Main, factor);
    TearDown();
  }
  // Moved to a screen of another scale, the window's labels measure again.
  SetUp();
  cd.Write("lizenz/lizenz.txt", "x");
  Start(Entries("1", {"Eins"}));
  for (double factor : {1.75, 3.0}) {
    Screen.SetScaleFactor(factor);
    Main->ScaleChanged();
    EXPECT_TRUE(holdsText(*Main->lblLizenz, factor)) << factor;
  }
}

// Debug mode: the "Info" button holds its caption, keeps its right edge, and Tab and Shift+Tab
// reach it between the close zone and the first entry; the coordinate lines stay apart.
TEST_F(MainMenu, DebugModesInfoButtonFitsAndTabReachesIt) {
  Start(Entries("2", {"Eins", "Zwei"}), {"-d"});
  const TButton& info = *Main->InfoButton;
  EXPECT_EQ(info.BoundsRect().Right, 581);
  EXPECT_GE(info.Width(), static_cast<int>(info.Caption().size()) * 7 + 6) << "the headless font: 7 a character";
  EXPECT_EQ(info.Width(), info.FitWidth());
  int dialogs = 0;
  headless::OnModal([&](TForm& f) {
    if (&f == AboutForm.get()) ++dialogs;
    f.Close();
  });
  PointAt(-50, -50);
  const struct {
    int key;
    const char* raised;  // "i": nothing raised, the button focused
  } steps[] = {
      {TForm::KeyBackTab, "c"}, {TForm::KeyTab, "i"},     {TForm::KeyTab, "1"},
      {TForm::KeyBackTab, "i"}, {TForm::KeyBackTab, "c"}, {TForm::KeyBackTab, "2"},
      {TForm::KeyTab, "c"},     {TForm::KeyTab, "i"},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(headless::Key(*Main, s.key));
    const bool focused = Main->Focused() == Main->InfoButton;
    EXPECT_EQ(focused ? std::string("i") + Raised() : Raised(), s.raised) << "key " << s.key;
  }
  EXPECT_TRUE(headless::Key(*Main, TForm::KeyEnter));
  EXPECT_EQ(dialogs, 1) << "Return presses the focused button";
  PointAt(100, 100);
  EXPECT_EQ(Main->Focused(), nullptr) << "the pointer moved: its zone takes the keys";
  EXPECT_EQ(Raised(), "1");

  // "X = 100" ends before "Y = 100" begins, in both windows' strips.
  EXPECT_LE(Main->lblX->BoundsRect().Right + menu::kCoordinateGap, Main->lblY->Left());
  headless::SetPointer(ViewerForm->Left() + 200, ViewerForm->Top() + 115);
  headless::Advance(100);
  EXPECT_EQ(ViewerForm->lblX->Caption(), "X = 200");
  EXPECT_LE(ViewerForm->lblX->BoundsRect().Right + menu::kCoordinateGap, ViewerForm->lblY->Left());
  EXPECT_EQ(menu::CoordinateLineLeft(52, 30), 52) << "the designed place where it is free";
}

// The window system may move the menu (the user drags it, a display goes away): the hover
// zones, the sub-menu and the dialog follow the window to where it is now.
TEST_F(MainMenu, AMovedWindowIsTrackedWhereItIsNow) {
  cd.Write("Viewer/viewer.ini", "[BUTTONS]\nAnzahl=1\n");
  headless::SetPrimaryMonitor({1920, 0, 3840, 1080});
  Start(Entries("3", {"Eins", "Zwei", "Drei"}) + "[VIEWER]\nViewer=on\n");
  ViewerForm->SetHeight(380);  // as start-up sets it outside debug mode
  Main->SetPosition(TPosition::poScreenCenter);
  Main->Show();
  EXPECT_EQ(headless::WindowBounds(*Main).Left, 1920 + (1920 - 584) / 2) << "on the primary monitor";
  EXPECT_EQ(headless::WindowBounds(*Main).Top, (1080 - Main->Height()) / 2);

  headless::MoveWindow(*Main, 40, 40);
  headless::SetPointer(40 + 150, 40 + 110);
  headless::Advance(100);
  EXPECT_EQ(Main->lblX->Caption(), "X = 150");
  EXPECT_EQ(Main->lblY->Caption(), "Y = 110");
  EXPECT_TRUE(Main->SlotFrame(0)->Visible());

  TRect sub, dialog;
  headless::OnModal([&](TForm& f) {
    (&f == ViewerForm.get() ? sub : dialog) = headless::WindowBounds(f);
    f.Close();
  });
  headless::SetPointer(40 + 100, 40 + 290);
  headless::Advance(100);
  headless::Press(*Main, 100, 290);
  EXPECT_EQ(sub.Left, 40 + (584 - 520) / 2);
  EXPECT_EQ(sub.Top, 40 + (Main->Height() - ViewerForm->Height()) / 2);
  headless::Click(*Main, Main->InfoButton->Left() + 5, Main->InfoButton->Top() + 5);
  EXPECT_EQ(dialog.Left, 40 + (584 - 540) / 2);
  EXPECT_EQ(dialog.Top, 40 + (Main->Height() - AboutForm->ClientHeight()) / 2);
}

// The check before a launch and the launch itself, on the headless back-end: fake file and
// association answers, recorded message boxes, cursor changes, pauses and shell calls.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "launch/NeedfulThings.h"
#include "platform/System.h"
#include "platform/Vcl.h"
#include "platform/headless/Headless.h"

using namespace launch;

namespace {

std::string NotFound(const std::string& target) {
  return "Die Datei " + target + " konnte auf der CD nicht gefunden werden. Wenden Sie sich bitte an die Hotline.";
}
std::string NotInstalled(const std::string& target) {
  return "Die Datei " + target +
         " kann nicht ge\xF6" "ffnet werden, da das ben\xF6tigte Programm nicht installiert ist.";
}

class LaunchServices : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    headless::SetFileExists([this](const std::string& path) {
      asked_.push_back(path);
      return files_.count(path) > 0;
    });
  }
  void TearDown() override { headless::Reset(); }

  std::set<std::string> files_;
  std::vector<std::string> asked_;
};

TEST(TargetRules, ExtensionIsTheTailAfterTheLastFullStopOfTheName) {
  const struct {
    const char* target;
    const char* extension;
  } cases[] = {
      {"E:\\Handbuch\\index.HTM", ".HTM"},
      {"E:\\Handbuch\\readme.", "."},
      {"E:\\v1.2\\readme", ""},
      {"E:\\v1.2\\readme.txt", ".txt"},
      {"E:archiv.tar.gz", ".gz"},
      {"E:\\x.y:z", ""},
      {"http://www.example.de/produkt", ".de/produkt"},
      {"readme", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TargetExtension(c.target), c.extension) << c.target;
}

TEST(TargetRules, WebAddressNeedsLowerCaseHttpAtItsFirstPlace) {
  EXPECT_TRUE(IsWebAddress("http://www.example.de"));
  EXPECT_TRUE(IsWebAddress("E:\\Links\\http\\index.txt"));
  EXPECT_TRUE(IsWebAddress("https://www.example.de"));
  EXPECT_FALSE(IsWebAddress("HTTP://WWW.EXAMPLE.DE"));
  EXPECT_FALSE(IsWebAddress("Http://www.example.de/http"));  // only the first place counts
  EXPECT_FALSE(IsWebAddress("E:\\htt"));
  EXPECT_FALSE(IsWebAddress(""));
}

#ifdef _WIN32
// Windows writes the disc's root as a drive or a network share; the web-address test sees what
// lies below it.
TEST(TargetRules, PathsBelowTheDriveOrShare) {
  const struct {
    std::string path, below;
  } cases[] = {
      {"E:\\Handbuch\\index.txt", "Handbuch\\index.txt"},
      {"E:index.txt", "index.txt"},
      {"\\\\httpserver\\httpdocs\\Handbuch\\x.pdf", "Handbuch\\x.pdf"},
      {"\\\\httpserver\\httpdocs", ""},
      {"\\Handbuch\\x.pdf", "Handbuch\\x.pdf"},
      {"http://www.example.de", "http://www.example.de"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::PathBelowRoot(c.path), c.below) << c.path;
}
#endif

TEST_F(LaunchServices, CheckTargetDecidesInOrderAndExplainsEveryRefusal) {
  enum Expect { Pass, PassUnchecked, RefuseNotFound, RefuseNotInstalled };
  const struct {
    std::string target;
    bool exists;
    std::vector<std::string> associations;
    Expect expect;
  } cases[] = {
      {"E:\\Handbuch\\index.htm", false, {}, PassUnchecked},
      {"E:\\Handbuch\\index.html", false, {}, PassUnchecked},
      {"http://www.example.de/produkt", false, {}, PassUnchecked},
      {"E:\\Links\\http\\liesmich.txt", false, {}, PassUnchecked},
      {"E:\\Handbuch\\index.HTM", false, {".HTM"}, RefuseNotFound},
      {"E:\\Handbuch\\index.Html", true, {".Html"}, Pass},
      {"HTTP://WWW.EXAMPLE.DE", false, {}, RefuseNotFound},
      {"E:\\Handbuch\\", false, {}, RefuseNotFound},
      {"E:\\Setup\\setup.exe", false, {}, RefuseNotFound},
      {"E:\\Setup\\setup.exe", true, {}, Pass},
      {"E:\\Setup\\SETUP.EXE", true, {".EXE"}, Pass},
      {"E:\\Setup\\SETUP.EXE", true, {}, RefuseNotInstalled},
      {"E:\\Tools\\liesmich", true, {}, Pass},
      {"E:\\v1.2\\liesmich", true, {}, Pass},
      {"E:\\Tools\\liesmich.", true, {}, RefuseNotInstalled},
      {"E:\\Handbuch\\handbuch.pdf", true, {".pdf"}, Pass},
      {"E:\\Handbuch\\handbuch.pdf", true, {}, RefuseNotInstalled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    headless::ClearLog();
    headless::SetAssociations(c.associations);
    files_.clear();
    if (c.exists) files_.insert(c.target);
    asked_.clear();
    const std::size_t before = headless::Messages().size();

    const bool result = CheckTarget(c.target);

    EXPECT_EQ(result, c.expect == Pass || c.expect == PassUnchecked);
    EXPECT_EQ(asked_.size(), c.expect == PassUnchecked ? 0u : 1u);
    std::vector<std::string> log;
    if (c.expect == RefuseNotFound) log.push_back("message " + NotFound(c.target));
    if (c.expect == RefuseNotInstalled) log.push_back("message " + NotInstalled(c.target));
    // A refusal is one message box and nothing else: no pause, no busy cursor, no shell.
    EXPECT_EQ(headless::Log(), log);
    EXPECT_EQ(headless::Messages().size() - before, log.size());
  }
}

TEST_F(LaunchServices, LaunchPausesWithTheBusyCursorBeforeTheShell) {
  LaunchTarget("E:\\Setup\\setup.exe", "/s /lang=de", "E:\\Setup\\", vcl::ShowNormal);
  const std::vector<std::string> expected = {
      "cursor crHourGlass",
      "sleep 2000",
      "shell E:\\Setup\\setup.exe|/s /lang=de|E:\\Setup\\|1",
      "cursor crDefault",
  };
  EXPECT_EQ(headless::Log(), expected);
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(LaunchServices, EmptyParametersAndFolderReachTheShellAsEmptyTexts) {
  LaunchTarget("index.htm", "", "", vcl::ShowNormal);
  ASSERT_EQ(headless::Log().size(), 4u);
  EXPECT_EQ(headless::Log()[2], "shell index.htm|||1");
}

TEST_F(LaunchServices, ShellFailureIsReportedBeforeTheCursorReturns) {
  const struct {
    int result;
    std::string message;  // empty: success, no box
  } cases[] = {
      {2, "ShellExecute-Fehler - Datei wurde nicht gefunden."},
      {31, "ShellExecute-Fehler - Datei kann nicht ausgef\xFChrt werden. Wenden Sie sich bitte an die Hotline."},
      {32, "ShellExecute-Fehler - Ein Unbekannter Fehler ist aufgetreten. (32)"},
      {-5, "ShellExecute-Fehler - Ein Unbekannter Fehler ist aufgetreten. (-5)"},
      {33, ""},
      {42, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    headless::Reset();
    headless::SetShellResult(c.result);
    vcl::Screen.SetCursor(vcl::TCursor::crHandPoint);
    std::vector<vcl::TCursor> cursorDuringBox;
    headless::OnMessageBox([&](const std::string&) { cursorDuringBox.push_back(vcl::Screen.Cursor()); });
    headless::ClearLog();

    LaunchTarget("E:\\Handbuch\\index.htm", "", "E:\\Handbuch\\", vcl::ShowNormal);

    std::vector<std::string> expected = {"cursor crHourGlass", "sleep 2000",
                                         "shell E:\\Handbuch\\index.htm||E:\\Handbuch\\|1"};
    if (!c.message.empty()) expected.push_back("message " + c.message);
    expected.push_back("cursor crHandPoint");  // the cursor noted at the start, not the default
    EXPECT_EQ(headless::Log(), expected);
    EXPECT_EQ(cursorDuringBox, std::vector<vcl::TCursor>(c.message.empty() ? 0 : 1, vcl::TCursor::crHourGlass));
    EXPECT_EQ(vcl::Screen.Cursor(), vcl::TCursor::crHandPoint);
  }
}

TEST_F(LaunchServices, NoTimerTicksDuringThePauseAndMissedTicksAreNotReplayed) {
  vcl::TForm form;
  vcl::TTimer* timer = form.MakeTimer();
  timer->SetInterval(100);
  std::vector<std::uint64_t> ticks;
  timer->OnTimer = [&] { ticks.push_back(headless::Now()); };

  LaunchTarget("E:\\Handbuch\\index.htm", "", "", vcl::ShowNormal);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(headless::Now(), 2000u);

  // The tick that fell due in the pause comes once, then the rhythm goes on from there.
  headless::Advance(100);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{2000, 2100}));
}

TEST(ShellErrorTexts, EveryCodeHasItsGermanText) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, "Zuwenig Speicher, ausf\xFChrbare Datei war zerst\xF6rt, Relokationswerte waren ung\xFCltig"},
      {2, "Datei wurde nicht gefunden."},
      {3, "Verzeichnis wurde nicht gefunden."},
      {5, "Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine gesperrte "
          "Datei im Netz oder der Vorgang wurde vom Anwender abgebrochen."},
      {6, "Bibliothek forderte separate Datensegmente f\xFCr jede Task an."},
      {8, "Zuwenig Speicher, um die Anwendung zu starten."},
      {10, "Falsche Windows-Version."},
      {11, "Ung\xFCltige ausf\xFChrbare Datei. Entweder keine Windows-Anwendung oder Fehler in der EXE-Datei."},
      {12, "Anwendung f\xFCr ein anderes Betriebssystem."},
      {13, "Anwendung f\xFCr MS-DOS 4.0."},
      {14, "Typ der ausf\xFChrbaren Datei unbekannt."},
      {15, "Versuch, eine Real-Mode-Anwendung (f\xFCr eine fr\xFChere Windows-Version) zu laden."},
      {16, "Versuch, eine zweite Instanz einer ausf\xFChrbaren Datei mit mehreren Datensegmenten die nicht als "
           "nur lesbar gekennzeichnet waren, zu laden."},
      {19, "Versuch, eine komprimierte ausf\xFChrbare Datei zu laden.\rDie Datei mu\xDF dekomprimiert werden, "
           "bevor sie geladen werden kann."},
      {20, "Ung\xFCltige dynamische Linkbibliothek (DLL).\rEine der DLLs, die ben\xF6tigt wurde, um die "
           "Anwendung auszuf\xFChren, war besch\xE4" "digt."},
      {31, "Datei kann nicht ausgef\xFChrt werden. Wenden Sie sich bitte an die Hotline."},
      {1, "Ein Unbekannter Fehler ist aufgetreten. (1)"},
      {4, "Ein Unbekannter Fehler ist aufgetreten. (4)"},
      {21, "Ein Unbekannter Fehler ist aufgetreten. (21)"},
      {32, "Ein Unbekannter Fehler ist aufgetreten. (32)"},
      {-1, "Ein Unbekannter Fehler ist aufgetreten. (-1)"},
      {-2147483647 - 1, "Ein Unbekannter Fehler ist aufgetreten. (-2147483648)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellErrorText(c.code), c.text) << c.code;
}

#ifndef _WIN32
// On Linux the version is the numbers the build embeds.
TEST(VersionText, FourDottedNumbersOfTheBuild) {
  const auto version = platform::GetProductVersion();
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(GetVersionText(), "v" + std::to_string(CDSTART_VERSION_MAJOR) + "." + std::to_string(CDSTART_VERSION_MINOR) +
                                  "." + std::to_string(CDSTART_VERSION_RELEASE) + "." +
                                  std::to_string(CDSTART_VERSION_BUILD));
}
#endif

}  // namespace

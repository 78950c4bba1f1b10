// The settings records: reading orders, the fields each read fills, the default-passing rule
// across re-reads, the sub-menu file's location and the line format of "cdstart settings".
#include "config/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempCd.h"

namespace {

using config::MainSettings;
using config::SettingRead;
using config::SubMenuSettings;

std::vector<std::string> Names(const std::vector<SettingRead>& reads) {
  std::vector<std::string> names;
  for (const SettingRead& r : reads) names.push_back(r.Section + "/" + r.Key);
  return names;
}

std::vector<std::string> EntryReadNames() {
  std::vector<std::string> names;
  for (const char* section : {"BUTTON1", "ButtON2", "ButtON3", "ButtON4", "ButtON5", "ButtON6"}) {
    for (const char* key : {"Name", "Pfad", "Datei", "Hilfstext"}) {
      names.push_back(std::string(section) + "/" + key);
    }
  }
  return names;
}

TEST(Settings, ReadingOrders) {
  std::vector<std::string> main = {"BACK/back",     "SUPPORT/HOTLINE", "SUPPORT/TEL",
                                   "SUPPORT/MAIL",  "HEADER/header",   "HEADER/header2",
                                   "INFO/info",     "VERSION/Version", "COPYRIGHT/Year",
                                   "VIEWER/Viewer", "DEMO/Demo",       "BUTTONS/Anzahl"};
  std::vector<std::string> sub = {"BUTTONS/Anzahl"};
  for (const std::string& e : EntryReadNames()) {
    main.push_back(e);
    sub.push_back(e);
  }
  EXPECT_EQ(main.size(), 36u);
  EXPECT_EQ(Names(config::MainSettingsReads()), main);
  EXPECT_EQ(Names(config::SubMenuSettingsReads()), sub);
}

// A file in which every key's value names the key: each field must hold its own key's value.
// (The reads of one section follow each other, so each section is written once.)
std::string FileNamingEveryKey(const std::vector<SettingRead>& reads) {
  std::string file, section;
  for (const SettingRead& r : reads) {
    if (r.Section != section) file += "[" + (section = r.Section) + "]\r\n";
    file += r.Key + "=" + r.Section + "/" + r.Key + "\r\n";
  }
  return file;
}

TEST(Settings, EachReadFillsItsField) {
  testsupport::TempCd cd;
  cd.Write("start.ini", FileNamingEveryKey(config::MainSettingsReads()));
  MainSettings s;
  config::ReadMainSettings((cd.Root() / "start.ini").string(), s);
  const std::vector<std::string> fields = {s.Back,   s.Hotline,      s.Tel,        s.Mail,
                                           s.Header, s.Header2,      s.Info,       s.Version,
                                           s.Year,   s.ViewerSwitch, s.DemoSwitch, s.Anzahl};
  std::vector<std::string> got = fields;
  for (const auto& e : s.Entries) got.insert(got.end(), {e.Name, e.Pfad, e.Datei, e.Hilfstext});
  EXPECT_EQ(got, Names(config::MainSettingsReads()));

  cd.Write("viewer.ini", FileNamingEveryKey(config::SubMenuSettingsReads()));
  SubMenuSettings v;
  config::ReadSubMenuSettings((cd.Root() / "viewer.ini").string(), v);
  got = {v.Anzahl};
  for (const auto& e : v.Entries) got.insert(got.end(), {e.Name, e.Pfad, e.Datei, e.Hilfstext});
  EXPECT_EQ(got, Names(config::SubMenuSettingsReads()));
}

TEST(Settings, AllSixEntriesAreReadWhateverAnzahlSays) {
  testsupport::TempCd cd;
  cd.Write("start.ini", "[BUTTONS]\nAnzahl=1\n[ButtON6]\nName=Sechs\n");
  MainSettings s;
  config::ReadMainSettings((cd.Root() / "start.ini").string(), s);
  EXPECT_EQ(s.Anzahl, "1");
  EXPECT_EQ(s.Entries[5].Name, "Sechs");
}

TEST(Settings, MissingFileLeavesEveryFieldEmpty) {
  testsupport::TempCd cd;
  MainSettings s;
  config::ReadMainSettings((cd.Root() / "start.ini").string(), s);
  EXPECT_EQ(s.Back + s.Header + s.Anzahl + s.Entries[0].Name + s.Entries[5].Hilfstext, "");
}

// The brand read alone, before the windows are made, is what the full read gives.
TEST(Settings, TheBrandReadAloneIsTheFullReadsBack) {
  const std::vector<std::string> files = {
      "",
      "[BACK]\nback=meldor\n",
      "[back]\r\n  BACK = Zempa \r\n[BACK]\nback=povane\n",
      "[SUPPORT]\nTEL=1\n[BACK]\nback=\n",
      "[BACK]\nother=1\n",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    testsupport::TempCd cd;
    if (!text.empty()) cd.Write("start.ini", text);
    const std::string path = (cd.Root() / "start.ini").string();
    MainSettings s;
    config::ReadMainSettings(path, s);
    EXPECT_EQ(config::ReadBrandSetting(path), s.Back);
  }
}

// A re-read passes each field's current value as the default: a removed key keeps its value,
// an emptied key empties its field, a missing file changes nothing.
TEST(Settings, ReReadKeepsWhatTheFileNoLongerSays) {
  testsupport::TempCd cd;
  cd.InstallProgram("start.exe");
  config::SetSubMenuFolder("Zusatzsoftware");
  cd.Write("Zusatzsoftware/viewer.ini",
           "[BUTTONS]\nAnzahl=3\n[ButtON3]\nName=Drei\nHilfstext=Hilfe drei\n");
  SubMenuSettings& s = config::TheSubMenuSettings();
  s = SubMenuSettings{};
  config::ReadViewerSettings();
  EXPECT_EQ(s.Anzahl, "3");
  EXPECT_EQ(s.Entries[2].Hilfstext, "Hilfe drei");

  cd.Write("Zusatzsoftware/viewer.ini", "[BUTTONS]\nAnzahl=\n[ButtON3]\nName=Neu\n");
  config::ReadViewerSettings();
  EXPECT_EQ(s.Anzahl, "");
  EXPECT_EQ(s.Entries[2].Name, "Neu");
  EXPECT_EQ(s.Entries[2].Hilfstext, "Hilfe drei");

  config::SetSubMenuFolder("Viewer");
  config::ReadViewerSettings();
  EXPECT_EQ(s.Entries[2].Name, "Neu");
  s = SubMenuSettings{};
}

TEST(Settings, ViewerIniIsFoundWhateverTheLetterCase) {
  testsupport::TempCd cd;
  cd.InstallProgram("START.EXE");
  cd.Write("ZUSATZSOFTWARE/Viewer.INI", "[buttons]\nanzahl=2\n");
  config::SetSubMenuFolder("Zusatzsoftware");
  SubMenuSettings& s = config::TheSubMenuSettings();
  s = SubMenuSettings{};
  config::ReadViewerSettings();
  EXPECT_EQ(s.Anzahl, "2");
  s = SubMenuSettings{};
}

TEST(Settings, LineFormatOfTheSettingsCommand) {
  struct Case {
    std::string value;
    std::string line;
  };
  const Case cases[] = {
      {"", "ButtON2/Name="},
      {"Fragen & Antworten", "ButtON2/Name=Fragen & Antworten"},
      {"Viewer\\setup.exe /s", "ButtON2/Name=Viewer\\\\setup.exe /s"},
      {"a\tb\r\n", "ButtON2/Name=a\\x09b\\x0D\\x0A"},
      {std::string("\0\x1F\x20\x7E\x7F", 5), "ButtON2/Name=\\x00\\x1F ~\\x7F"},
      {"Praxisl\xF6sungen \x80\xFF", "ButtON2/Name=Praxisl\\xF6sungen \\x80\\xFF"},
      {"a=b/c", "ButtON2/Name=a=b/c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(config::FormatSettingLine("ButtON2", "Name", c.value), c.line);
  }
}

}  // namespace

// The checker of `cdstart check`: CD folders that each hold one fault (tests/fixtures/check),
// a CD without any, and the German texts it quotes against those the windows really show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/Windows.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "launch/NeedfulThings.h"
#include "mainmenu/MainForm.h"
#include "platform/headless/Headless.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TempCd.h"
#include "tools/check/IniLayout.h"
#include "tools/Text.h"
#include "platform/System.h"
#include "tools/check/Checker.h"

using authoring::Severity;

namespace {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(testsupport::kFixturesDir) / "check" / name;
}

authoring::CheckReport Check(const std::string& name) {
  return authoring::CheckCd(Fixture(name), {});
}

const authoring::EntryReport* EntryOf(const authoring::CheckReport& r, const std::string& window,
                                      const std::string& entry) {
  for (const auto& e : r.entries)
    if (e.window == window && e.entry == entry) return &e;
  return nullptr;
}

struct FaultCase {
  const char* cd;
  const char* file;
  int line;
  Severity severity;
  const char* says;  // a part of the message
};

const FaultCase kFaults[] = {
    {"switch-case", "start.ini", 9, Severity::Warning, "Demo=\"On\" is not \"on\""},
    {"back-case", "start.ini", 2, Severity::Warning, "back=\"Quarel\" is not \"quarel\""},
    {"count-text", "start.ini", 4, Severity::Error,
     "entries 1 to 3 react to the pointer in bands 60 pixels high (rows 91-149, 151-209, 211-269)"},
    {"beyond-count", "start.ini", 8, Severity::Warning,
     "entry 2 ([ButtON2]) is configured, but Anzahl=\"1\" hides it"},
    {"unnamed-entry", "start.ini", 8, Severity::Warning,
     "entry 2 reacts to the pointer but has no Name"},
    {"empty-entry", "start.ini", 8, Severity::Error,
     "[ButtON2] configures nothing: its slot shows its arrow without a caption"},
    {"help-cut-main", "start.ini", 8, Severity::Warning,
     "has 50 characters; the main window shows only the first 49"},
    {"help-cut-sub", "Viewer/viewer.ini", 6, Severity::Warning,
     "has 41 characters; the sub-menu shows only the first 40"},
    {"ampersand-main", "start.ini", 6, Severity::Warning, "doubles only the first \"&\""},
    {"ampersand-sub", "Viewer/viewer.ini", 4, Severity::Warning, "write \"&&\" for one \"&\""},
    {"blank-split", "start.ini", 8, Severity::Error,
     "the menu looks for \"D:\\Handbuch\\Mein\" with the parameters \"Handbuch.pdf\""},
    {"drive-pfad", "start.ini", 8, Severity::Error, "Pfad=\"D:\\Tools\" names no drive"},
    {"parent-pfad", "start.ini", 8, Severity::Warning,
     "begins with parent steps, which the menu drops: it means \"D:\\Handbuch\\\""},
    {"long-value", "start.ini", 9, Severity::Warning,
     "has 2100 characters; the menu reads only the first 2047"},
    {"custom-no-xtra", "start.ini", 2, Severity::Error, "back=custom needs the picture xtra.jpg"},
    {"xtra-broken", "xtra.jpg", 0, Severity::Error,
     "it is no JPEG file at all; save it as an RGB baseline JPEG. The user sees \"JPEG-Fehler #"},
    {"demo-missing", "start.ini", 9, Severity::Error,
     "\"Die Demosoftware befindet sich nicht im Verzeichnis Demo."},
    {"viewer-missing", "start.ini", 9, Severity::Error,
     "\"Die Zusatzsoftware befindet sich weder im Verzeichnis Viewer"},
    {"no-licence", "", 0, Severity::Warning, "the licence link \"Lizenzbedingungen\" is hidden"},
    {"long-name",
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.txt",
     0, Severity::Error,
     "has 104 characters, more than the 103"},
    {"case-differs", "start.ini", 8, Severity::Note, "the CD has \"Handbuch\\handbuch.htm\""},
    {"section-typo", "start.ini", 8, Severity::Error,
     "section [BUTON2] is never read; the nearest section the menu reads is [ButtON2]"},
    {"key-typo", "start.ini", 8, Severity::Warning,
     "key Hilfetext in [BUTTON1] is never read; the nearest key the menu reads there is Hilfstext"},
    {"misplaced-key", "start.ini", 9, Severity::Warning, "the menu reads Demo in [DEMO]"},
    {"duplicate-section", "start.ini", 8, Severity::Warning, "appears again (first at line 5)"},
    {"no-equals", "start.ini", 8, Severity::Warning, "no key (it has no \"=\")"},
    {"missing-file", "start.ini", 8, Severity::Error,
     "\"Die Datei D:\\Handbuch\\fehlt.pdf konnte auf der CD nicht gefunden werden."},
    {"missing-page", "start.ini", 8, Severity::Error,
     "\"ShellExecute-Fehler - Datei wurde nicht gefunden.\""},
    {"web-upper-case", "start.ini", 7, Severity::Error, "only where \"http\" is in lower case"},
    {"web-with-pfad", "start.ini", 8, Severity::Error, "a web address needs an empty Pfad"},
    {"needs-program", "start.ini", 8, Severity::Note,
     "kann nicht ge\xF6"
     "ffnet werden, da das ben\xF6tigte Programm nicht installiert ist."},
    {"sub-no-pfad", "Viewer/viewer.ini", 5, Severity::Error,
     "with no Pfad the sub-menu looks in the current folder"},
    {"sub-parameters", "Viewer/viewer.ini", 6, Severity::Error, "the sub-menu takes Datei whole"},
    {"utf8", "start.ini", 2, Severity::Error, "header \"Men\xFC\" shows as \"Men\xC3\xBC\""},
    {"utf8-in-ansi", "start.ini", 6, Severity::Error,
     "a text in UTF-8 inside the Windows-1252 file: Name \"Homepage f\xFCr alle\" shows as "
     "\"Homepage f\xC3\xBCr alle\""},
    {"utf8-comment", "start.ini", 0, Severity::Note, "no text the windows show has a character"},
    {"bom-comment", "start.ini", 1, Severity::Warning, "harmless while line 1 holds no section header"},
    {"lf-line-ends", "start.ini", 0, Severity::Warning, "the menu reads and shows it alike"},
    {"inline-comment", "start.ini", 9, Severity::Error,
     "Demo reads as \"on   ; das Demo zeigen\": a \";\" after a value starts no comment"},
    // The disc around the menu.
    {"no-start-exe", "", 0, Severity::Error, "the menu program start.exe is not at the CD's root"},
    {"start-exe-invalid", "start.exe", 0, Severity::Error,
     "leads to no \"PE\" header (a DOS program, or a damaged file); Windows refuses to start it: "
     "\"ShellExecute-Fehler - Ung\xFCltige ausf\xFChrbare Datei."},
    {"start-no-run-bits", "start", 0, Severity::Error, "start has no run bits (mode 0644)"},
    {"autorun-no-run-bits", "autorun", 0, Severity::Error, "autorun has no run bits (mode 0644)"},
    {"start-case", "START", 0, Severity::Warning, "the autorun file runs ./start"},
    {"no-autorun-inf", "", 0, Severity::Warning, "there is no autorun.inf"},
    {"autorun-open-missing", "autorun.inf", 2, Severity::Error,
     "open=setup.exe names \"setup.exe\", which is not on the CD"},
    {"autorun-icon-missing", "autorun.inf", 3, Severity::Warning, "icon=cd.ico names \"cd.ico\""},
    {"autorun-no-label", "autorun.inf", 1, Severity::Note, "autorun.inf has no label="},
    {"autorun-template-label", "autorun.inf", 4, Severity::Warning,
     "label=Meine Produkt-CD is still the new CD's, not the menu's title \"Fragen & Antworten\": "
     "Explorer names the drive \"Meine Produkt-CD\"; write label=Fragen & Antworten"},
    {"autorun-other-label", "autorun.inf", 4, Severity::Warning,
     "label=Test-CD is not the menu's title \"Fragen & Antworten\""},
    {"autorun-no-action", "autorun.inf", 1, Severity::Warning,
     "autorun.inf has no action=: Windows 7 and later show only the program's file name"},
    {"autorun-other-program", "autorun.inf", 2, Severity::Note,
     "autorun.inf starts setup.exe, not the menu program start.exe"},
    {"other-ini", "TaxoPlan.ini", 0, Severity::Note, "cdstart check --program TaxoPlan.exe"},
    {"exe-linux", "start.ini", 8, Severity::Error,
     "is no Windows program: it is a Linux program (ELF); the shell refuses to start it and the user "
     "sees \"ShellExecute-Fehler - Ung\xFCltige ausf\xFChrbare Datei."},
    {"exe-text", "start.ini", 8, Severity::Error, "is no Windows program: it is a text file"},
    {"empty-target", "start.ini", 8, Severity::Error, "\"D:\\Handbuch\\handbuch.htm\" is empty (0 bytes)"},
    {"submenu-upper-case", "VIEWER/VIEWER.INI", 0, Severity::Note,
     "the CD has \"VIEWER\\VIEWER.INI\"; the menu finds it whatever the case"},
    {"submenu-zusatz", "ZUSATZSOFTWARE/viewer.ini", 0, Severity::Note,
     "the CD has \"ZUSATZSOFTWARE\\viewer.ini\"; the menu finds it whatever the case"},
    {"submenu-both", "Zusatzsoftware/viewer.ini", 0, Severity::Note,
     "never read: the sub-menu comes from Viewer\\viewer.ini"},
    // Pictures the loader refuses, with the cause and the cure.
    {"xtra-png", "xtra.jpg", 0, Severity::Error,
     "it is a PNG picture named .jpg; save it as an RGB baseline JPEG"},
    {"xtra-cmyk", "xtra.jpg", 0, Severity::Error, "it is a CMYK JPEG"},
    {"utf8-bom", "start.ini", 1, Severity::Error, "UTF-8 byte-order mark"},
    {"missing-ini", "start.ini", 0, Severity::Error, "\"ACHTUNG - ini-Datei nicht gefunden!\""},
};

TEST(Check, FindsTheOneFaultOfEachFixtureAtItsLine) {
  for (const FaultCase& c : kFaults) {
#ifdef _WIN32
    // A Windows folder keeps no run bits to check.
    if (std::string(c.cd).ends_with("-no-run-bits")) continue;
#endif
    const authoring::CheckReport r = Check(c.cd);
    ASSERT_EQ(r.findings.size(), 1u) << c.cd << ":\n" << authoring::FormatText(r);
    const authoring::Finding& f = r.findings[0];
    EXPECT_EQ(f.file, c.file) << c.cd;
    EXPECT_EQ(f.line, c.line) << c.cd;
    EXPECT_EQ(f.severity, c.severity) << c.cd;
    EXPECT_NE(f.message.find(c.says), std::string::npos) << c.cd << ": " << f.message;
  }
}

// Measured with the menu's own windows (here on the headless back-end's fonts): a title wider
// than the window, a caption with more lines than its slot; and no other fixture finds more.
TEST(Check, MeasuresTheTitleAndTheCaptionsWithTheMenusWindows) {
  authoring::CheckOptions measuring;
  measuring.measureLayout = true;
  const struct {
    const char* cd;
    int line;
    const char* says;
  } cases[] = {
      {"title-cut", 2, "is cut at the window's edge after \"Die gro\xDF"},
      {"caption-lost", 9, "zum Programm lesen\" is not shown"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Check(c.cd).findings.empty()) << c.cd << ": only measuring finds it";
    const authoring::CheckReport r = authoring::CheckCd(Fixture(c.cd), measuring);
    ASSERT_EQ(r.findings.size(), 1u) << c.cd << ":\n" << authoring::FormatText(r);
    EXPECT_EQ(r.findings[0].line, c.line) << c.cd;
    EXPECT_EQ(r.findings[0].severity, Severity::Warning) << c.cd;
    EXPECT_NE(r.findings[0].message.find(c.says), std::string::npos) << r.findings[0].message;
  }
  for (const FaultCase& c : kFaults) {
#ifdef _WIN32
    if (std::string(c.cd).ends_with("-no-run-bits")) continue;
#endif
    EXPECT_EQ(authoring::CheckCd(Fixture(c.cd), measuring).findings.size(), 1u) << c.cd;
  }
  EXPECT_TRUE(authoring::CheckCd(Fixture("clean"), measuring).findings.empty());
}

// The sub-menu's file is the one the menu itself finds, by its folder order and its own file
// test on this system (the test runs on Linux and on Windows), whatever the names' case.
TEST(Check, ReadsTheSubMenuFileTheMenuFinds) {
  for (const char* fixture : {"clean", "submenu-upper-case", "submenu-zusatz", "submenu-both"}) {
    std::string programFolder = Fixture(fixture).string();
    for (char& c : programFolder)
      if (c == '/') c = '\\';
    programFolder += '\\';
    const std::optional<std::string> folder = launch::FindSubMenuFolder(
        [&](const std::string& file) { return platform::FileExists(programFolder + file); });
    ASSERT_TRUE(folder) << fixture;
    const authoring::CheckReport r = Check(fixture);
    EXPECT_TRUE(authoring::EqualIgnoringCase(r.subMenuFile, *folder + "/viewer.ini"))
        << fixture << ": the check reads " << r.subMenuFile << ", the menu " << *folder;
  }
}

TEST(Check, ACdWithoutFaultsFindsNothingAndTracksEveryEntry) {
  const authoring::CheckReport r = Check("clean");
  EXPECT_TRUE(r.findings.empty()) << authoring::FormatText(r);
  EXPECT_EQ(r.subMenuFile, "Viewer/viewer.ini");

  struct Want {
    const char* window;
    const char* entry;
    int line;
    const char* folder;
    const char* target;
    const char* parameters;
  } wants[] = {
      {"main window", "1", 25, "D:\\Handbuch\\", "D:\\Handbuch\\handbuch.htm", ""},
      {"main window", "2", 30, "D:\\Programme\\", "D:\\Programme\\werkzeug.exe", "/s /sprache=de"},
      {"main window", "3", 34, "", "http://www.beispiel.invalid/", ""},
      {"main window", "demo", 19, "D:\\demo\\", "D:\\demo\\setup.exe", ""},
      {"sub-menu", "1", 6, "D:\\Viewer\\Packer\\", "D:\\Viewer\\Packer\\Mein Setup.exe", ""},
      {"sub-menu", "2", 10, "", "liesmich.txt", ""},
      {"main window", "licence", 0, "D:\\lizenz\\", "D:\\lizenz\\lizenz.txt", ""},
  };
  for (const Want& w : wants) {
    const authoring::EntryReport* e = EntryOf(r, w.window, w.entry);
    ASSERT_TRUE(e) << w.window << " " << w.entry;
    EXPECT_EQ(e->line, w.line) << w.entry;
    EXPECT_EQ(e->folder, w.folder) << w.entry;
    EXPECT_EQ(e->target, w.target) << w.entry;
    EXPECT_EQ(e->parameters, w.parameters) << w.entry;
    EXPECT_EQ(e->answer.rfind("passes", 0), 0u) << w.entry << ": " << e->answer;
    EXPECT_TRUE(e->message.empty()) << w.entry;
  }
  EXPECT_FALSE(EntryOf(r, "main window", "4")) << "Anzahl=3 tracks three entries";
}

// The entries that are not tracked are not listed; those that are, whatever their count text.
TEST(Check, ListsTheEntriesTheCountNumberTracks) {
  const authoring::CheckReport count = Check("count-text");
  EXPECT_TRUE(EntryOf(count, "main window", "3"));
  EXPECT_FALSE(EntryOf(count, "main window", "4"));
  EXPECT_FALSE(EntryOf(Check("beyond-count"), "main window", "2"));
}

// The count text's verdict for each window: whether it selects a layout, and which entries it
// makes react to the pointer, stated as numbers so that a change of the menu's rule shows here.
TEST(Check, TheCountTextOfEachWindowGetsThatWindowsVerdict) {
  const struct {
    const char* count;
    bool exact;
    const char* reacts;  // what the count error says of the entries that react; "" when exact
    int mainTracked, subTracked;  // the clean CD configures 3 main and 2 sub-menu entries
  } cases[] = {
      {"6", true, "", 3, 2},
      {"1", true, "", 1, 1},
      {"0", false, "makes only entry 1 react", 1, 1},
      {"-3", false, "makes only entry 1 react", 1, 1},
      {"7", false, "makes entries 1 to 6 react", 3, 2},
      {"02", false, "makes entries 1 to 2 react", 2, 2},
  };
  for (const auto& c : cases) {
    testsupport::TempCd cd;
    std::filesystem::copy(Fixture("clean"), cd.Root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    for (const char* file : {"start.ini", "Viewer/viewer.ini"}) {
      std::ifstream in(cd.Root() / file, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::size_t at = text.find("Anzahl=");
      ASSERT_NE(at, std::string::npos) << file;
      text.replace(at + 7, 1, c.count);
      cd.Write(file, text);
    }
    const authoring::CheckReport r = authoring::CheckCd(cd.Root(), {});
    for (const char* file : {"start.ini", "Viewer/viewer.ini"}) {
      const authoring::Finding* error = nullptr;
      for (const authoring::Finding& f : r.findings)
        if (f.file == file && f.message.find(" is not one of ") != std::string::npos) error = &f;
      EXPECT_EQ(error == nullptr, c.exact) << file << " Anzahl=" << c.count << "\n" << authoring::FormatText(r);
      if (error) {
        EXPECT_EQ(error->severity, Severity::Error);
        EXPECT_NE(error->message.find("one of \"1\" to \"6\""), std::string::npos) << error->message;
        EXPECT_NE(error->message.find(c.reacts), std::string::npos) << error->message;
      }
    }
    const auto listed = [&](const char* window) {
      int n = 0;
      while (EntryOf(r, window, std::to_string(n + 1))) ++n;
      return n;
    };
    EXPECT_EQ(listed("main window"), c.mainTracked) << "Anzahl=" << c.count;
    EXPECT_EQ(listed("sub-menu"), c.subTracked) << "Anzahl=" << c.count;
  }
}

// What the layout of a file says stands where must be what the menu's reader answers.
TEST(Check, LayoutFindsTheValuesTheReaderReads) {
  const std::string texts[] = {
      "[A]\r\nk = \"quoted\" \r\nk=second\r\n[a]\r\nj=hidden\r\n",
      "x=outside\n  [ B ]  trailing\n\tk\t=\t'v' \n;k=comment\nplain line\nk2=\n",
      "[C\rk=cr only\r[D]\rk==two\r",
      "[E\nk=no bracket\n[F]\n=no name\nK=upper\n",
  };
  for (const std::string& text : texts) {
    const authoring::IniLayout layout = authoring::LayOut(text);
    for (const authoring::IniSection& s : layout.sections) {
      if (layout.Section(s.name) != &s) continue;  // a repeated section is never read
      for (const authoring::IniKey& k : s.keys) {
        const authoring::IniKey* first = layout.Key(s.name, k.name);
        ASSERT_TRUE(first);
        EXPECT_EQ(config::ReadProfileString(text, s.name, k.name, "<default>"), first->value)
            << "[" << s.name << "] " << k.name << " in " << text;
      }
    }
  }
  const authoring::IniLayout layout = authoring::LayOut(texts[1]);
  EXPECT_EQ(layout.outside.size(), 1u);
  EXPECT_EQ(layout.LineOf("B", "k"), 3);
  EXPECT_EQ(layout.Section("b")->plainLines, std::vector<int>{5});
  EXPECT_EQ(authoring::LayOut(texts[2]).LineOf("D", "k"), 4) << "CR alone ends a line";
}

// A file read in pieces is laid out and judged as if it were read whole, wherever a piece ends:
// within a CR LF, within a UTF-8 sequence, within a line.
TEST(Check, PiecesOfATextGiveWhatTheWholeGives) {
  const std::string texts[] = {
      "[A]\r\nk = \"f\xC3\xBCr\" \r\n\r\n[B]\rk=cr\r\nj=\xE2\x82\xAC 5\n;c\nplain\n",
      "x=Spa\xDF\x93\r\n[C]\r\r\nk=\xF0\x9F\x98\x80\rlast",
      "[D]\nk=\xC3",
  };
  const auto keys = [](const authoring::IniLayout& l) {
    std::vector<std::tuple<std::string, std::string, std::string, int, std::size_t>> all;
    for (const authoring::IniKey& k : l.outside) all.emplace_back("", k.name, k.value, k.line, k.length);
    for (const authoring::IniSection& s : l.sections) {
      all.emplace_back(s.name, "[", "", s.line, s.plainLines.size());
      for (const authoring::IniKey& k : s.keys) all.emplace_back(s.name, k.name, k.value, k.line, k.length);
    }
    return all;
  };
  for (const std::string& text : texts) {
    const auto whole = keys(authoring::LayOut(text));
    for (std::size_t size = 1; size <= 3; ++size) {
      for (std::size_t first = 1; first < text.size(); ++first) {
        authoring::IniLayoutBuilder builder;
        authoring::Utf8Judge judge;
        for (std::size_t at = 0; at < text.size();) {
          const std::size_t n = at == 0 ? first : size;
          builder.Take(std::string_view(text).substr(at, n));
          judge.Take(std::string_view(text).substr(at, n));
          at += n;
        }
        EXPECT_EQ(keys(builder.Finish()), whole) << "pieces of " << size << " after " << first;
        EXPECT_EQ(judge.Looks(), authoring::LooksLikeUtf8(text)) << text;
      }
    }
  }
  EXPECT_TRUE(authoring::LooksLikeUtf8(texts[0]));
  EXPECT_FALSE(authoring::LooksLikeUtf8(texts[1])) << "\"Spa\xDF\x93\" is Windows-1252";
  EXPECT_FALSE(authoring::LooksLikeUtf8(texts[2])) << "a sequence cut off by the file's end";
}

// A line too long to keep is laid out from its start; the length the check tells is all of it.
TEST(Check, ALineOfMegabytesIsCountedWhole) {
  testsupport::TempCd cd;
  const std::string value(3 * authoring::kLongestLaidOutLine, 'x');
  cd.Write("start.ini", "[HEADER]\r\nheader=" + value + "\r\n[BUTTONS]\r\nAnzahl=1\r\n");
  const authoring::CheckReport r = authoring::CheckCd(cd.Root(), {});
  const std::string text = authoring::FormatText(r);
  EXPECT_NE(text.find("start.ini:2: warning: header in [HEADER] has " + std::to_string(value.size()) +
                      " characters; the menu reads only the first 2047"),
            std::string::npos)
      << text.substr(0, 2000);
}

// The German texts the checker quotes are those the windows show, word for word.
class CheckQuotes : public testsupport::ProgramTest {
 protected:
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The message the main window shows for a click at (x, y) on the fixture's start-up file.
  std::string ClickMessage(const std::string& fixture, int x, int y) {
    cd.Write("start.ini", Read(Fixture(fixture) / "start.ini"));
    cd.InstallProgram("start.exe");
    app::CreateWindows(config::DebugMode());
    Main->SetLeft(0);
    Main->SetTop(0);
    headless::SetPointer(x, y);
    headless::Advance(100);
    headless::Press(*Main, x, y);
    return headless::Messages().empty() ? std::string() : headless::Messages().back();
  }
  testsupport::TempCd cd;
};

TEST_F(CheckQuotes, TargetCheckAndShell) {
  const authoring::CheckReport missingFile = Check("missing-file");
  const authoring::EntryReport* missing = EntryOf(missingFile, "main window", "1");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(launch::CheckTarget(missing->target));
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0], missing->message);

  const authoring::CheckReport needsProgram = Check("needs-program");
  const authoring::EntryReport* program = EntryOf(needsProgram, "main window", "1");
  ASSERT_TRUE(program);
  headless::SetFileExists([](const std::string&) { return true; });
  EXPECT_FALSE(launch::CheckTarget(program->target));
  EXPECT_EQ(headless::Messages().back(), program->message);

  const authoring::CheckReport missingPage = Check("missing-page");
  const authoring::EntryReport* page = EntryOf(missingPage, "main window", "1");
  ASSERT_TRUE(page);
  headless::SetShellResult(2);
  launch::LaunchTarget(page->target, "", page->folder, vcl::ShowNormal);
  EXPECT_EQ(headless::Messages().back(), page->message);
}

TEST_F(CheckQuotes, DemoEntry) {
  const authoring::CheckReport r = Check("demo-missing");
  const authoring::EntryReport* demo = EntryOf(r, "main window", "demo");
  ASSERT_TRUE(demo);
  EXPECT_EQ(ClickMessage("demo-missing", 145, 276), demo->message);
}

// A picture the loader refuses stops the window's composition: what the finding says the user
// sees is what the window shows.
TEST_F(CheckQuotes, BrokenCustomPicture) {
  const authoring::CheckReport r = Check("xtra-png");
  ASSERT_EQ(r.findings.size(), 1u);
  const std::string& message = r.findings[0].message;
  cd.Write("start.ini", Read(Fixture("xtra-png") / "start.ini"));
  cd.Write("xtra.jpg", Read(Fixture("xtra-png") / "xtra.jpg"));
  cd.InstallProgram("start.exe");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cd.Root());
  vcl::Application.Initialize();
  vcl::Application.CreateForm(Main);
  std::filesystem::current_path(before);
  ASSERT_FALSE(headless::Messages().empty());
  EXPECT_NE(message.find("The user sees \"" + headless::Messages().back() + "\""), std::string::npos)
      << message;
  EXPECT_TRUE(Main->imgQUAREL->Visible());
  for (vcl::TLabel* l : {Main->lblHeaderHigh, Main->lblHeaderLow, Main->lblHeader, Main->lblButtonText1,
                         Main->lblButtonText6}) {
    EXPECT_TRUE(l->Visible()) << l->Caption();
    EXPECT_NE(message.find("\"" + l->Caption() + "\""), std::string::npos) << l->Caption();
  }
}

TEST_F(CheckQuotes, SubMenuEntry) {
  const authoring::CheckReport r = Check("viewer-missing");
  const authoring::EntryReport* viewer = EntryOf(r, "main window", "sub-menu");
  ASSERT_TRUE(viewer);
  EXPECT_EQ(ClickMessage("viewer-missing", 150, 292), viewer->message);
}

}  // namespace

namespace {

// Findings of one kind are told up to a few, then counted in one line: a file of a million
// empty sections gives a readable report, and the counts still count them all.
TEST(Check, FindingsOfOneKindAreSummarisedAfterTheFirstFew) {
  testsupport::TempCd cd;
  std::string ini = "[HEADER]\r\nheader=Viele\r\n";
  for (int i = 0; i < 40; ++i) ini += "[Leer" + std::to_string(i) + "]\r\n";
  ini += "[HEADER]\r\n";
  cd.Write("start.ini", ini);
  const authoring::CheckReport r = authoring::CheckCd(cd.Root(), {});
  std::vector<const authoring::Finding*> never;
  for (const authoring::Finding& f : r.findings) {
    if (f.file == "start.ini" && f.message.find("is never read by the menu") != std::string::npos)
      never.push_back(&f);
  }
  ASSERT_EQ(never.size(), authoring::kAlikeTold + 1U) << authoring::FormatText(r);
  for (int i = 0; i < authoring::kAlikeTold; ++i) {
    EXPECT_EQ(never[i]->line, 3 + i);
    EXPECT_EQ(never[i]->alike, 0);
  }
  EXPECT_EQ(never.back()->message,
            "35 more like \"section [Leer0] is never read by the menu\", not told one by one");
  EXPECT_EQ(never.back()->alike, 35);
  const std::string text = authoring::FormatText(r);
  EXPECT_NE(text.find("start.ini: note: 35 more like"), std::string::npos) << text;
  int notes = 0;
  for (const authoring::Finding& f : r.findings) {
    if (f.severity == authoring::Severity::Note) notes += f.alike > 0 ? f.alike : 1;
  }
  EXPECT_EQ(r.Count(authoring::Severity::Note), notes);
  EXPECT_GE(notes, 40);
}

}  // namespace

namespace {

// A file of thousands of sections is laid out as the menu reads it, in bounded memory: what the
// menu reads is still found behind them, the rest is counted.
TEST(Check, AFileOfManySectionsIsCheckedAsTheMenuReadsIt) {
  std::string ini;
  for (int i = 0; i < 3000; ++i) ini += "[Leer" + std::to_string(i) + "]\r\nk=v\r\n";
  ini += "[HEADER]\r\nheader=Sp\xE4t\r\n[BUTTONS]\r\nAnzahl=1\r\n[BUTTON1]\r\nName=Hallo\r\n"
         "Datei=http://www.beispiel.invalid/\r\n";
  const authoring::IniLayout all = authoring::LayOut(ini);
  EXPECT_EQ(all.sections.size(), 3003U);
  const std::vector<config::SettingRead> reads = config::MainSettingsReads();
  const authoring::IniLayout bounded = authoring::LayOut(ini, &reads);
  EXPECT_EQ(bounded.sections.size(), authoring::kMostLaidOut + 3);
  EXPECT_EQ(bounded.untold, 2000);
  EXPECT_EQ(bounded.untoldFrom, 2 * static_cast<int>(authoring::kMostLaidOut) + 1);
  ASSERT_NE(bounded.Key("header", "HEADER"), nullptr);
  EXPECT_EQ(bounded.Key("header", "HEADER")->value, "Sp\xE4t");
  EXPECT_EQ(bounded.Key("BUTTON1", "Datei")->line, 6007);

  testsupport::TempCd cd;
  cd.Write("start.ini", ini);
  const authoring::CheckReport r = authoring::CheckCd(cd.Root(), {});
  for (const authoring::Finding& f : r.findings) {
    if (f.file != "start.ini") continue;  // the CD around it has no programs
    EXPECT_NE(f.severity, authoring::Severity::Error) << f.line << ": " << f.message;
  }
  const std::string text = authoring::FormatText(r);
  EXPECT_NE(text.find("start.ini:2001: note: 2000 more sections and keys from here are not checked "
                      "one by one"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("main window, entry 1 \"Hallo\""), std::string::npos) << text;
}

}  // namespace

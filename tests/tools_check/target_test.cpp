// The verdict on an entry's target, rule by rule, against a CD given as a table of what lies
// where.
#include "tools/check/Target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/NeedfulThings.h"
#include "tools/check/MenuTexts.h"

using authoring::DiscEntry;
using authoring::Severity;

namespace {

struct OnCd {
  const char* asked;  // as the checker asks for it
  DiscEntry::Kind kind = DiscEntry::Kind::File;
  const char* onDisc = nullptr;  // the disc's spelling where its letter case differs
};

struct Said {
  Severity severity;
  const char* says;  // a part of the remark
};

struct TargetCase {
  const char* what;
  bool subMenu;
  const char* pfad;
  const char* datei;
  std::vector<OnCd> cd;
  const char* answer;   // the start of the answer
  std::string message;  // the user's message, or empty
  std::vector<Said> remarks;
};

const DiscEntry::Kind kFolder = DiscEntry::Kind::Folder;
const Severity E = Severity::Error, W = Severity::Warning, N = Severity::Note;

const TargetCase kCases[] = {
    {"web address", false, "", "http://www.beispiel.invalid/", {}, "passes: a web address", "", {}},
    {"\"http\" in a name on the CD",
     false,
     "Info",
     "http-hilfe.txt",
     {{"Info\\http-hilfe.txt"}},
     "passes without a file check",
     "",
     {}},
    {"web address behind a folder",
     false,
     "Web",
     "http://www.beispiel.invalid/",
     {},
     "passes without a file check",
     authoring::ShellNotFoundText(),
     {{E, "a web address needs an empty Pfad"}}},
    {"page on the CD in another case",
     false,
     "Handbuch",
     "index.htm",
     {{"Handbuch\\index.htm", DiscEntry::Kind::File, "handbuch\\Index.htm"}},
     "passes: a web page",
     "",
     {{N, "the CD has \"handbuch\\Index.htm\"; the menu finds it whatever the case"}}},
    {"page not on the CD",
     false,
     "Handbuch",
     "index.html",
     {},
     "passes as a web page",
     authoring::ShellNotFoundText(),
     {{E, "there is no such file on the CD"}}},
    {"absolute path",
     false,
     "",
     "C:\\Programme\\werkzeug.exe",
     {},
     "not checked",
     authoring::NotFoundText("C:\\Programme\\werkzeug.exe"),
     {{W, "outside the CD"}}},
    {"blank split",
     false,
     "Handbuch",
     "Mein Handbuch.pdf",
     {{"Handbuch\\Mein Handbuch.pdf"}},
     "refuses: the blank",
     authoring::NotFoundText("D:\\Handbuch\\Mein"),
     {{E, "with the parameters \"Handbuch.pdf\""}}},
    {"a folder",
     false,
     "",
     "Programme",
     {{"Programme", kFolder}},
     "refuses: a folder",
     authoring::NotFoundText("Programme"),
     {{E, "\"Programme\" is a folder, not a file"}}},
    {"empty Datei",
     false,
     "Handbuch",
     "",
     {},
     "refuses: no such file",
     authoring::NotFoundText("D:\\Handbuch\\"),
     {{E, "; Datei is empty:"}}},
    {"leading blank",
     false,
     "",
     " werkzeug.exe",
     {},
     "refuses",
     authoring::NotFoundText(""),
     {{E, "Datei begins with a blank"}}},
    {"upper-case HTTP",
     false,
     "",
     "HTTP://www.beispiel.invalid/",
     {},
     "refuses",
     authoring::NotFoundText("HTTP://www.beispiel.invalid/"),
     {{E, "\"http\" is in lower case"}}},
    {"www without scheme",
     false,
     "",
     "www.beispiel.invalid",
     {},
     "refuses",
     authoring::NotFoundText("www.beispiel.invalid"),
     {{E, "needs \"http://\" in front"}}},
    {"sub-menu parameters",
     true,
     "Packer",
     "setup.exe /s",
     {{"Viewer\\Packer\\setup.exe"}},
     "refuses",
     authoring::NotFoundText("D:\\Viewer\\Packer\\setup.exe /s"),
     {{E, "the sub-menu takes Datei whole"}}},
    {"sub-menu without Pfad",
     true,
     "",
     "liesmich.txt",
     {{"Viewer\\liesmich.txt"}},
     "refuses",
     authoring::NotFoundText("liesmich.txt"),
     {{E, "not in Viewer\\"}}},
    {"drive in Pfad",
     false,
     "D:\\Tools",
     "werkzeug.exe",
     {},
     "refuses",
     authoring::NotFoundText("D:\\D:\\Tools\\werkzeug.exe"),
     {{E, "names no drive"}}},
    {"parent steps",
     false,
     "..\\Handbuch",
     "handbuch.pdf",
     {{"Handbuch\\handbuch.pdf"}},
     "passes only on a PC with a program for \".pdf\"",
     authoring::NoProgramText("D:\\Handbuch\\handbuch.pdf"),
     {{W, "begins with parent steps"}, {N, "registered for \".pdf\""}}},
    {"program",
     false,
     "Programme",
     "werkzeug.exe /s",
     {{"Programme\\werkzeug.exe"}},
     "passes: a program (\".exe\")",
     "",
     {}},
    {"no extension",
     false,
     "",
     "LIESMICH",
     {{"LIESMICH"}},
     "passes: a file without extension",
     "",
     {}},
    {"upper-case program",
     false,
     "",
     "SETUP.EXE",
     {{"SETUP.EXE"}},
     "passes: a program on the CD, by the registry key of \".EXE\"",
     "",
     {}},
    {"a type every Windows opens",
     true,
     "Texte",
     "liesmich.txt",
     {{"Viewer\\Texte\\liesmich.txt"}},
     "passes: a file on the CD, opened with the program every Windows has for \".txt\"",
     "",
     {}},
};

TEST(TargetVerdict, EachRuleAgainstWhatLiesOnTheCd) {
  for (const TargetCase& c : kCases) {
    const launch::LaunchPlan plan =
        c.subMenu ? launch::SubMenuRule(authoring::kShownProgramFolder, "Viewer", c.pfad, c.datei)
                  : launch::MainWindowRule(authoring::kShownProgramFolder, c.pfad, c.datei);
    const authoring::CdView view = [&c](const std::string& relative) {
      for (const OnCd& on : c.cd) {
        if (relative != on.asked) continue;
        return DiscEntry{on.kind, {}, on.onDisc ? on.onDisc : on.asked, on.onDisc != nullptr};
      }
      return DiscEntry{};
    };
    const authoring::TargetVerdict v =
        authoring::JudgeTarget({c.subMenu, plan, c.pfad, c.datei, "Viewer"}, view);
    EXPECT_EQ(v.answer.rfind(c.answer, 0), 0u) << c.what << ": " << v.answer;
    EXPECT_EQ(v.message, c.message) << c.what;
    ASSERT_EQ(v.remarks.size(), c.remarks.size()) << c.what;
    for (std::size_t i = 0; i < c.remarks.size(); ++i) {
      EXPECT_EQ(v.remarks[i].severity, c.remarks[i].severity) << c.what;
      EXPECT_NE(v.remarks[i].message.find(c.remarks[i].says), std::string::npos)
          << c.what << ": " << v.remarks[i].message;
    }
  }
}

}  // namespace

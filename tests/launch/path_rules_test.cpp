// The text functions and the two composition rules that turn a menu entry into a working
// folder, a target and a parameter text.
#include <gtest/gtest.h>

#include <ostream>

#include "launch/NeedfulThings.h"

using namespace launch;

namespace launch {
void PrintTo(const LaunchPlan& p, std::ostream* os) {
  *os << "{\"" << p.WorkingFolder << "\", \"" << p.Target << "\", \"" << p.Parameters << "\"}";
}
}  // namespace launch

TEST(PathRules, StripLeadingSeparatorsDropsOnlyTheLeadingRun) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"Handbuch", "Handbuch"},
      {"\\Handbuch", "Handbuch"},
      {".\\Handbuch\\PDF", "Handbuch\\PDF"},
      {"..\\..\\Tools", "Tools"},
      {"//docs/", "docs/"},
      {":\\", ""},
      {"\\", ""},
      {"D:\\Tools", "D:\\Tools"},
      {"Handbuch\\", "Handbuch\\"},
      {"Tools\\..\\Setup", "Tools\\..\\Setup"},  // an inner parent step stays
      {" \\Tools", " \\Tools"},                  // a blank is no separator
  };
  for (const auto& c : cases) EXPECT_EQ(StripLeadingSeparators(c.in), c.out) << '"' << c.in << '"';
}

TEST(PathRules, CommandAndParametersSplitAtTheFirstBlank) {
  const struct {
    const char* datei;
    const char* command;
    const char* parameters;
  } cases[] = {
      {"setup.exe", "setup.exe", ""},
      {"setup.exe /s", "setup.exe", "/s"},
      {"setup.exe /s /lang=de", "setup.exe", "/s /lang=de"},
      {"setup.exe  /s", "setup.exe", " /s"},
      {"setup.exe ", "setup.exe", ""},
      {" setup.exe", "", "setup.exe"},
      {"Mein Handbuch.pdf", "Mein", "Handbuch.pdf"},
      {"setup.exe\t/s", "setup.exe\t/s", ""},  // a tab is no blank
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractCommand(c.datei), c.command) << '"' << c.datei << '"';
    EXPECT_EQ(ExtractParameters(c.datei), c.parameters) << '"' << c.datei << '"';
  }
}

TEST(PathRules, MainWindowRule) {
  const struct {
    const char* pfad;
    const char* datei;
    LaunchPlan plan;
  } cases[] = {
      {"Handbuch", "handbuch.pdf", {"E:\\Handbuch\\", "E:\\Handbuch\\handbuch.pdf", ""}},
      {"\\Setup\\Tool", "setup.exe /s", {"E:\\Setup\\Tool\\", "E:\\Setup\\Tool\\setup.exe", "/s"}},
      {"", "index.htm", {"", "index.htm", ""}},
      {".\\", "readme.txt", {"", "readme.txt", ""}},
      {"..\\..\\", "readme.txt", {"", "readme.txt", ""}},
      {"", "http://www.example.de/produkt", {"", "http://www.example.de/produkt", ""}},
      {"Docs\\", "a.pdf", {"E:\\Docs\\\\", "E:\\Docs\\\\a.pdf", ""}},
      {"D:\\Tools", "x.exe", {"E:\\D:\\Tools\\", "E:\\D:\\Tools\\x.exe", ""}},
      {"..\\Tools\\..\\Setup", "x.exe", {"E:\\Tools\\..\\Setup\\", "E:\\Tools\\..\\Setup\\x.exe", ""}},
      {"Mein Ordner", "Mein Handbuch.pdf", {"E:\\Mein Ordner\\", "E:\\Mein Ordner\\Mein", "Handbuch.pdf"}},
      {"Tools", "setup.exe  /s", {"E:\\Tools\\", "E:\\Tools\\setup.exe", " /s"}},
      {"Tools", " setup.exe", {"E:\\Tools\\", "E:\\Tools\\", "setup.exe"}},
      {"web/", "index.htm", {"E:\\web/\\", "E:\\web/\\index.htm", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainWindowRule("E:\\", c.pfad, c.datei), c.plan) << '"' << c.pfad << "\" \"" << c.datei << '"';
}

TEST(PathRules, SubMenuRule) {
  const struct {
    const char* pfad;
    const char* datei;
    LaunchPlan plan;
  } cases[] = {
      {"Reader", "install.exe", {"E:\\Viewer\\Reader\\", "E:\\Viewer\\Reader\\install.exe", ""}},
      {"Reader", "Mein Setup.exe", {"E:\\Viewer\\Reader\\", "E:\\Viewer\\Reader\\Mein Setup.exe", ""}},
      {"", "install.exe", {"", "install.exe", ""}},
      {"\\", "install.exe /s", {"", "install.exe /s", ""}},
      {".\\Reader\\", "install.exe", {"E:\\Viewer\\Reader\\\\", "E:\\Viewer\\Reader\\\\install.exe", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubMenuRule("E:\\", "Viewer", c.pfad, c.datei), c.plan) << '"' << c.pfad << "\" \"" << c.datei << '"';
}

// The conversions between the program's Windows-1252 strings and the system's UTF-8.
#include "platform/Codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AnsiFromUtf8;
using platform::AnsiFromUtf8Lossy;
using platform::Utf8FromAnsi;
using platform::Utf8FromWide;

TEST(Codepage, TextsThatHaveBothForms) {
  struct Case {
    std::string ansi, utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"Viewer\\Setup.EXE", "Viewer\\Setup.EXE"},
      {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
      {"Handb\xFC" "cher\\\xDC" "bersicht", "Handb\xC3\xBC" "cher\\\xC3\x9C" "bersicht"},
      {"100 \x80", "100 \xE2\x82\xAC"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\x84\x93\x9F\xA0\xFF", "\xE2\x80\x9E\xE2\x80\x9C\xC5\xB8\xC2\xA0\xC3\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromAnsi(c.ansi), c.utf8) << c.ansi;
    EXPECT_EQ(AnsiFromUtf8(c.utf8), std::optional<std::string>(c.ansi)) << c.ansi;
    EXPECT_EQ(AnsiFromUtf8Lossy(c.utf8), c.ansi) << c.ansi;
  }
}

TEST(Codepage, EveryByteComesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(all)), std::optional<std::string>(all));
}

// The strict form refuses; the lossy one writes "?" for a character and keeps a byte that is
// no UTF-8, which is how a Latin-1 text comes through.
TEST(Codepage, TextsWithoutAWindows1252Form) {
  struct Case {
    const char* what;
    std::string utf8, lossy;
  };
  const Case cases[] = {
      {"Latin-1 byte", "M\xFCller", "M\xFCller"},
      {"cut short", "Handb\xC3", "Handb\xC3"},
      {"overlong slash", "a\xC0\xAF" "b\xE0\x80\xAF", "a\xC0\xAF" "b\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"Greek capital omega", "\xCE\xA9mega", "?mega"},
      {"emoji", "\xF0\x9F\x98\x80!", "?!"},
      {"mixed", "Gr\xC3\xBC\xC3\x9F \xE2\x86\x92 \xFC", "Gr\xFC\xDF ? \xFC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiFromUtf8(c.utf8), std::nullopt) << c.what;
    EXPECT_EQ(AnsiFromUtf8Lossy(c.utf8), c.lossy) << c.what;
  }
}

// Windows' command line and names in UTF-16: pairs of surrogates are one character, a lone one
// (which no name typed on a keyboard holds) becomes U+FFFD.
TEST(Codepage, WideTextsAsUtf8) {
  struct Case {
    const char* what;
    std::wstring wide;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"ASCII", L"C:\\CD\\start.ini", "C:\\CD\\start.ini"},
      {"umlaut", L"J\u00FCrgen", "J\xC3\xBCrgen"},
      {"Greek and Polish", L"\u0395\u03BB\u03AD\u03BD\u03B7 \u0141\u00F3d\u017A",
       "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 \xC5\x81\xC3\xB3" "d\xC5\xBA"},
      {"euro sign", L"\u20AC", "\xE2\x82\xAC"},
      {"emoji", L"\U0001F600!", "\xF0\x9F\x98\x80!"},
      {"empty", L"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.what;
  if constexpr (sizeof(wchar_t) == 2) {
    const std::wstring lone = {L'a', static_cast<wchar_t>(0xD83D), L'b', static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(Utf8FromWide(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  }
}

}  // namespace

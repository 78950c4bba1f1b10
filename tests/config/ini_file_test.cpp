// The INI reader: the syntax rules, the choices where the menu's files have always relied on
// the Windows profile functions, and bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"
#include "tests/support/TempCd.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using config::ReadProfileString;
using config::TIniFile;
using namespace std::string_literals;

struct ReadCase {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  std::string defaultValue;
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class Syntax : public testing::TestWithParam<ReadCase> {};

TEST_P(Syntax, Read) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadProfileString(c.file, c.section, c.key, c.defaultValue), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    LinesAndNames, Syntax,
    testing::Values(
        ReadCase{"CR LF", "[BACK]\r\nback=quarel\r\n", "BACK", "back", "d", "quarel"},
        ReadCase{"LF", "[BACK]\nback=quarel\n", "BACK", "back", "d", "quarel"},
        ReadCase{"CR", "[BACK]\rback=quarel\r[X]\rback=no", "BACK", "back", "d", "quarel"},
        ReadCase{"no final line end", "[BACK]\nback=quarel", "BACK", "back", "d", "quarel"},
        ReadCase{"section in capitals", "[BUTTON2]\nName=n", "ButtON2", "Name", "d", "n"},
        ReadCase{"section in small letters", "[button2]\nName=n", "ButtON2", "Name", "d", "n"},
        ReadCase{"key in capitals", "[Buttons]\nANZAHL=3", "BUTTONS", "Anzahl", "d", "3"},
        ReadCase{"only ASCII letters fold", "[S]\n\xC4nderung=1", "S", "\xE4nderung", "d", "d"},
        ReadCase{"blanks around = and value", "[DEMO]\nDemo = on ", "DEMO", "Demo", "d", "on"},
        ReadCase{"tabs and vertical tabs", "[DEMO]\n\t Demo\t=\v on\t", "DEMO", "Demo", "d", "on"},
        ReadCase{"value keeps its case", "[DEMO]\nDemo=On", "DEMO", "Demo", "d", "On"},
        ReadCase{"first = splits", "[S]\nDatei=a=b", "S", "Datei", "d", "a=b"},
        ReadCase{"blank inside a key", "[S]\nHilfs text=h", "S", "Hilfs text", "d", "h"},
        ReadCase{"parameters stay", "[S]\nDatei=setup.exe /s", "S", "Datei", "d", "setup.exe /s"},
        ReadCase{"ampersand stays", "[S]\nName=Fragen & Antworten", "S", "Name", "d",
                 "Fragen & Antworten"},
        ReadCase{"bytes unchanged", "[S]\nName=Praxisl\xF6sungen \x80\xFF", "S", "Name", "d",
                 "Praxisl\xF6sungen \x80\xFF"},
        ReadCase{"NUL is a byte like others", "[S]\nName=a\0b"s, "S", "Name", "d", "a\0b"s},
        ReadCase{"asked names lose spaces", "[DEMO]\nDemo=on", " DEMO ", " Demo ", "d", "on"},
        ReadCase{"asked names keep tabs", "[DEMO]\nDemo=on", "\tDEMO", "Demo", "d", "d"}));

INSTANTIATE_TEST_SUITE_P(
    ValuesAndDefaults, Syntax,
    testing::Values(
        ReadCase{"empty value is not the default", "[BUTTONS]\nAnzahl=", "BUTTONS", "Anzahl", "5",
                 ""},
        ReadCase{"blanks only are empty", "[BUTTONS]\nAnzahl=  \t", "BUTTONS", "Anzahl", "5", ""},
        ReadCase{"missing key", "[BUTTONS]\nZahl=3", "BUTTONS", "Anzahl", "5", "5"},
        ReadCase{"missing section", "[BUTTON]\nAnzahl=3", "BUTTONS", "Anzahl", "5", "5"},
        ReadCase{"empty file", "", "BUTTONS", "Anzahl", "5", "5"},
        ReadCase{"default loses trailing spaces", "", "S", "k", " a b  ", " a b"},
        ReadCase{"default keeps a trailing tab", "", "S", "k", "a\t", "a\t"},
        ReadCase{"double quotes", "[S]\nk=  \"  a  \"  ", "S", "k", "d", "  a  "},
        ReadCase{"single quotes", "[S]\nk='b'", "S", "k", "d", "b"},
        ReadCase{"only the outer pair", "[S]\nk=\"'c'\"", "S", "k", "d", "'c'"},
        ReadCase{"quotes that differ stay", "[S]\nk=\"c'", "S", "k", "d", "\"c'"},
        ReadCase{"a lone quote stays", "[S]\nk=\"", "S", "k", "d", "\""},
        ReadCase{"empty quotes", "[S]\nk=\"\"", "S", "k", "d", ""},
        ReadCase{"inner quotes stay", "[S]\nk=a \"b\" c", "S", "k", "d", "a \"b\" c"},
        ReadCase{"value cut to 2047", "[S]\nk=" + std::string(3000, 'v'), "S", "k", "d",
                 std::string(2047, 'v')},
        ReadCase{"quotes go before the cut", "[S]\nk=\"" + std::string(3000, 'q') + "\"", "S", "k",
                 "d", std::string(2047, 'q')},
        ReadCase{"2047 bytes whole", "[S]\nk=" + std::string(2047, 'w'), "S", "k", "d",
                 std::string(2047, 'w')},
        ReadCase{"default cut to 2047", "", "S", "k", std::string(3000, 'x'),
                 std::string(2047, 'x')}));

// Where the menu's rules say nothing, the reader does what the Windows profile functions do.
INSTANTIATE_TEST_SUITE_P(
    ChoicesOfTheProfileFunctions, Syntax,
    testing::Values(
        ReadCase{"duplicate key: the first counts", "[S]\nk=1\nK=2", "S", "k", "d", "1"},
        ReadCase{"duplicate section: only the first counts", "[S]\na=1\n[s]\nb=2", "S", "b", "d",
                 "d"},
        ReadCase{"duplicate section: the first still answers", "[S]\na=1\n[s]\na=2", "S", "a", "d",
                 "1"},
        ReadCase{"line without = is no key", "[DEMO]\nDemo", "DEMO", "Demo", "d", "d"},
        ReadCase{"line without = hides nothing", "[DEMO]\nDemo\nDemo=on", "DEMO", "Demo", "d",
                 "on"},
        ReadCase{"; starts a comment line", "[DEMO]\n;Demo=on", "DEMO", "Demo", "d", "d"},
        ReadCase{"...even when asked by its name", "[DEMO]\n;Demo=on", "DEMO", ";Demo", "d", "d"},
        ReadCase{"; after blanks too", "[DEMO]\n \t;Demo=on\nDemo=off", "DEMO", "Demo", "d", "off"},
        ReadCase{"; inside a value stays", "[S]\nk=a ;b", "S", "k", "d", "a ;b"},
        ReadCase{"blanks inside the brackets", "[ \tDEMO \t]\nDemo=on", "DEMO", "Demo", "d", "on"},
        ReadCase{"blanks before the bracket", " \t[DEMO]\nDemo=on", "DEMO", "Demo", "d", "on"},
        ReadCase{"blank inside a name stays", "[DE MO]\nDemo=on", "DE MO", "Demo", "d", "on"},
        ReadCase{"no closing bracket", "[DEMO\nDemo=on", "DEMO", "Demo", "d", "on"},
        ReadCase{"name ends at the first ]", "[DEMO]x]\nDemo=on", "DEMO", "Demo", "d", "on"},
        ReadCase{"rest of the header line ignored", "[DEMO]Demo=on", "DEMO", "Demo", "d", "d"},
        ReadCase{"keys before any section belong to none", "Demo=on\n[DEMO]", "DEMO", "Demo", "d",
                 "d"},
        ReadCase{"...not even to the empty name", "Demo=on\n[DEMO]", "", "Demo", "d", "d"},
        ReadCase{"the empty name []", "[]\nk=v", "", "k", "d", "v"},
        ReadCase{"[ in mid-line opens nothing", "[A]\nk=[B]\nm=1", "A", "m", "d", "1"},
        ReadCase{"a value may look like a header", "[A]\nk=[B]", "A", "k", "d", "[B]"},
        ReadCase{"UTF-8 mark spoils the first header", "\xEF\xBB\xBF[BACK]\nback=quarel", "BACK",
                 "back", "d", "d"},
        ReadCase{"...and only that one", "\xEF\xBB\xBF[BACK]\nback=q\n[HEADER]\nheader=T", "HEADER",
                 "header", "d", "T"}));

// A file saved as UTF-16 ("Unicode" in Notepad) is read as on Windows.
TEST(IniFile, ReadsUtf16FileAsWindows1252) {
  const std::u16string text = u"[BACK]\r\nback=Praxisl\u00F6sungen \u20AC \u4E2D \U0001F600\r\n";
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  EXPECT_EQ(ReadProfileString(bytes, "BACK", "back", "d"), "Praxisl\xF6sungen \x80 ? ?");
}

// The reader takes a file in pieces as they come from the disk; a line, a name or a UTF-16
// character split between pieces reads as a whole one.
TEST(IniFile, AnswersManyReadsWhateverPiecesTheFileComesIn) {
  const std::vector<config::IniRead> reads = {{"B", "a"}, {"a", "B"}, {"A", "a"}, {"A", "c"},
                                              {"C", "a"}, {" A ", "'q'"}, {"A", "d"}};
  const std::string file = "[A]\na=1\r\nb= \"2\" \r'q'=x\n[B]\na=3\n[A]\nc=9\n[A]\nd=";
  std::string utf16 = "\xFF\xFE";
  for (const char c : file) utf16 += std::string{c, '\0'};
  for (const std::string& bytes : {file, utf16}) {
    for (const std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{3}}) {
      config::ProfileReader reader(reads);
      for (std::size_t at = 0; at < bytes.size(); at += piece) reader.Take(std::string_view(bytes).substr(at, piece));
      reader.Finish();
      const auto answer = [&](const char* section, const char* key) { return reader.Answer(section, key, "-"); };
      EXPECT_EQ(answer("B", "a"), "3") << piece;
      EXPECT_EQ(answer("a", "B"), "2") << piece;
      EXPECT_EQ(answer("A", "a"), "1") << piece;
      EXPECT_EQ(answer("A", "'q'"), "x") << piece;
      EXPECT_EQ(answer("A", "c"), "-") << "only the first section of a name counts";
      EXPECT_EQ(answer("A", "d"), "-") << piece;
      EXPECT_EQ(answer("C", "a"), "-") << piece;
      EXPECT_EQ(answer("A", "e"), "-") << "a read it was not made for";
    }
  }
}

class IniFileOnDisk : public testing::Test {
 protected:
  std::string Path(const std::string& relative) const { return (cd_.Root() / relative).string(); }
  testsupport::TempCd cd_;
};

TEST_F(IniFileOnDisk, ReadsTheFileItIsMadeOn) {
  cd_.Write("start.ini", "[BACK]\r\nback=meldor\r\n");
  const TIniFile ini(Path("start.ini"), {{"BACK", "back"}, {"BACK", "other"}});
  EXPECT_EQ(ini.ReadString("BACK", "back", "d"), "meldor");
  EXPECT_EQ(ini.ReadString("BACK", "other", "d"), "d");
}

TEST_F(IniFileOnDisk, FileThatCannotBeReadBehavesLikeOneWithoutKeys) {
  cd_.MakeFolder("folder.ini");
  for (const std::string& path : {Path("missing.ini"), Path("folder.ini"), std::string()}) {
    EXPECT_EQ(TIniFile(path, {{"BACK", "back"}}).ReadString("BACK", "back", "d"), "d") << path;
  }
}

#ifndef _WIN32
TEST_F(IniFileOnDisk, UnreadableFileBehavesLikeOneWithoutKeys) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
  cd_.Write("locked.ini", "[BACK]\nback=quarel\n");
  ASSERT_EQ(::chmod(Path("locked.ini").c_str(), 0), 0);
  EXPECT_EQ(TIniFile(Path("locked.ini"), {{"BACK", "back"}}).ReadString("BACK", "back", "d"), "d");
}
#endif

TEST_F(IniFileOnDisk, BinaryFileWithAValidTail) {
  std::string bytes;
  std::uint32_t x = 12345;
  for (int i = 0; i < 1 << 16; ++i) {
    x = x * 1664525u + 1013904223u;
    bytes += static_cast<char>(x >> 24);
  }
  cd_.Write("binary.ini", bytes + "\n[BACK]\nback=quarel");
  const TIniFile ini(Path("binary.ini"), {{"BACK", "back"}, {"HEADER", "header"}});
  EXPECT_EQ(ini.ReadString("BACK", "back", "d"), "quarel");
  EXPECT_EQ(ini.ReadString("HEADER", "header", "d"), "d");
}

TEST_F(IniFileOnDisk, LinesOfOneMegabyte) {
  const std::string mb(1 << 20, 'x');
  cd_.Write("long.ini", "[BACK]\nback=" + mb + "\n" + mb + "=1\n[" + mb + "\n[" + mb +
                            "]\nk=2\n[HEADER]\nheader=T");
  const TIniFile ini(Path("long.ini"), {{"BACK", "back"}, {"BACK", mb}, {mb, "k"}, {"HEADER", "header"}});
  EXPECT_EQ(ini.ReadString("BACK", "back", "d"), std::string(2047, 'x'));
  EXPECT_EQ(ini.ReadString("BACK", mb, "d"), "1");
  EXPECT_EQ(ini.ReadString(mb, "k", "d"), "d");  // the first section of that name is empty
  EXPECT_EQ(ini.ReadString("HEADER", "header", "d"), "T");
}

TEST_F(IniFileOnDisk, FileOfAHundredMegabytes) {
  {
    std::ofstream out(cd_.Root() / "huge.ini", std::ios::binary);
    out << "[BUTTONS]\r\nAnzahl=3\r\n";
    const std::string line = "Schluessel=ein Wert, der nur Platz einnimmt\r\n";
    const std::string block = [&] {
      std::string b;
      for (int i = 0; i < 1000; ++i) b += line;
      return b;
    }();
    for (std::size_t written = 0; written < 100u << 20; written += block.size()) out << block;
    out << "[ButtON6]\r\nName=Letzter";
  }
  const TIniFile ini(Path("huge.ini"), {{"BUTTONS", "Anzahl"}, {"BUTTONS", "Missing"}, {"BUTTON6", "Name"}});
  EXPECT_EQ(ini.ReadString("BUTTONS", "Anzahl", "d"), "3");
  EXPECT_EQ(ini.ReadString("BUTTONS", "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("BUTTON6", "Name", "d"), "Letzter");
}

}  // namespace

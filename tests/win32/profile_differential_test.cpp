// The INI reader against the system's own GetPrivateProfileStringA, on a few thousand
// generated files: letter cases, blanks, quotes, empty values, duplicates, comments, lines
// without "=", long values and every kind of line end. Both must give the same answer to
// every read.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "tests/support/TempCd.h"

#include <windows.h>

namespace {

const char* const kNames[] = {"BUTTON1", "Name", "Pfad", "Datei", "Anzahl", "back", "Hilfs text", "x"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }

  std::string Name() {
    std::string name = kNames[Below(static_cast<int>(std::size(kNames)))];
    for (char& c : name) {
      if (OneIn(3)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else if (OneIn(3)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
  }

  std::string Blanks() {
    static const char kBlanks[] = {' ', '\t'};
    std::string s;
    for (int n = OneIn(2) ? 0 : Below(3); n > 0; --n) s += kBlanks[Below(2)];
    return s;
  }

  std::string Value() {
    static const std::string kPieces[] = {"a", "B c", "setup.exe /s", "\"", "'", "=", ";",
                                          "[x]", "Praxisl\xF6sungen", "&", "\xE4\xDF", " "};
    std::string v;
    switch (Below(8)) {
      case 0: return {};
      case 1: return std::string(1500 + Below(1500), 'v');
      default: break;
    }
    for (int n = 1 + Below(4); n > 0; --n) v += kPieces[Below(static_cast<int>(std::size(kPieces)))];
    if (OneIn(4)) v = "\"" + v + "\"";
    else if (OneIn(6)) v = "'" + v + "'";
    return v;
  }

  std::string LineEnd() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    return kEnds[Below(3)];
  }

  // A file, and the sections and keys it names (for reads that find something).
  std::string File(std::vector<std::pair<std::string, std::string>>& named) {
    std::string file;
    std::string section;
    for (int lines = Below(25); lines > 0; --lines) {
      switch (Below(10)) {
        case 0:
        case 1:
          section = Name();
          file += Blanks() + "[" + Blanks() + section + Blanks() + "]" + (OneIn(4) ? " rest" : "");
          break;
        case 2:
          file += Blanks() + ";" + Name() + "=" + Value();
          break;
        case 3:
          // No "=": no key. (Under Wine such a line with the name of a later key hides that
          // key; the reader lets it hide nothing. Which of the two real Windows does is open,
          // so these lines carry names that no key has.)
          file += Blanks() + "Bemerkung " + Name();
          break;
        default: {
          const std::string key = Name();
          // Keys before the first section are never asked for: the menu names a section in
          // every read.
          if (!section.empty()) named.emplace_back(section, key);
          file += Blanks() + key + Blanks() + "=" + Blanks() + Value() + Blanks();
          break;
        }
      }
      file += LineEnd();
    }
    if (OneIn(3) && !file.empty()) file.erase(file.size() - 1);  // no final line end
    return file;
  }

 private:
  std::mt19937 random_;
};

std::string SystemRead(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  std::vector<char> buffer(2048);
  const DWORD n = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                             buffer.data(), static_cast<DWORD>(buffer.size()),
                                             path.c_str());
  return std::string(buffer.data(), n);
}

// A text as a failure message shows it: line ends and tabs visible, long runs shortened.
std::string Shown(const std::string& s) {
  std::ostringstream out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t run = s.find_first_not_of(s[i], i);
    if (run == std::string::npos) run = s.size();
    if (run - i > 8) {
      out << s[i] << "{" << run - i << "}";
      i = run;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c == '\r') out << "\\r";
    else if (c == '\n') out << "\\n";
    else if (c == '\t') out << "\\t";
    else if (c < 0x20 || c >= 0x7F) out << "\\x" << std::hex << int{c} << std::dec;
    else out << c;
  }
  return out.str();
}

TEST(Win32ProfileDifferential, TheReaderAnswersAsGetPrivateProfileStringA) {
  testsupport::TempCd cd;
  Generator g(20261224);
  const std::string defaults[] = {"dflt", "", " a b  "};
  int reads = 0;
  int disagreements = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::pair<std::string, std::string>> named;
    const std::string file = g.File(named);
    // A file name of its own for each case: the system keeps recently read files cached.
    const std::string name = "f" + std::to_string(i) + ".ini";
    cd.Write(name, file);
    const std::string path = cd.WinRoot() + name;
    std::vector<std::pair<std::string, std::string>> asks = named;
    for (int k = 0; k < 3; ++k) asks.emplace_back(g.Name(), g.Name());
    if (!named.empty()) asks.emplace_back(" " + named.front().first + " ", named.front().second + " ");
    for (const auto& [section, key] : asks) {
      const std::string& d = defaults[g.Below(3)];
      const std::string ours = config::ReadProfileString(file, section, key, d);
      const std::string system = SystemRead(path, section, key, d);
      ++reads;
      if (ours != system && ++disagreements <= 10) {
        ADD_FAILURE() << "file " << Shown(file) << "\n[" << Shown(section) << "] " << Shown(key)
                      << " default \"" << d << "\"\n  reader: \"" << Shown(ours)
                      << "\"\n  system: \"" << Shown(system) << "\"";
      }
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << reads << " reads";
}

}  // namespace
#endif

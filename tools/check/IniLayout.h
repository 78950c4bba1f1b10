// An INI file laid out line by line, for the checker: where each section and key stands, by
// the same rules the menu's reader (config/IniFile.h) finds them. The values the menu gets
// still come from the reader itself; this only knows where they are and what is never read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

struct IniKey {
  std::string name;
  std::string value;  // blanks and one pair of quotes removed, not shortened
  int line = 0;
};

struct IniSection {
  std::string name;
  int line = 0;
  std::vector<IniKey> keys;     // in file order, repeated names included
  std::vector<int> plainLines;  // lines that are neither key, comment nor blank
};

struct IniLayout {
  std::vector<IniKey> outside;       // keys before the first section header
  std::vector<IniSection> sections;  // in file order, repeated names included

  // The section the reader answers for `name` (the first of that name, whatever its case);
  // nullptr when there is none. Likewise the key in it.
  const IniSection* Section(std::string_view name) const;
  const IniKey* Key(std::string_view section, std::string_view key) const;
  int SectionLine(std::string_view section) const;
  // The line of the key, or else of its section, or 0.
  int LineOf(std::string_view section, std::string_view key) const;
};

// Lays out the text the reader works on (config::ProfileText of the file's bytes). Lines end
// at CR LF, LF or CR and are counted from 1.
IniLayout LayOut(std::string_view text);

}  // namespace authoring

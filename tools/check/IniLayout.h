// An INI file laid out line by line, for the checker: where each section and key stands, by
// the same rules the menu's reader (config/IniFile.h) finds them. The values the menu gets
// still come from the reader itself; this only knows where they are and what is never read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"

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
  // Beyond the first kMostLaidOut sections (and keys of a section), only those the menu reads
  // are laid out, as the menu's reader keeps only those: how many were not, from which line.
  int untold = 0;
  int untoldFrom = 0;

  // The section the reader answers for `name` (the first of that name, whatever its case);
  // nullptr when there is none. Likewise the key in it.
  const IniSection* Section(std::string_view name) const;
  const IniKey* Key(std::string_view section, std::string_view key) const;
  int SectionLine(std::string_view section) const;
  // The line of the key, or else of its section, or 0.
  int LineOf(std::string_view section, std::string_view key) const;
};

inline constexpr std::size_t kMostLaidOut = 1000;

// Lays out the text the reader works on (config::ProfileText of the file's bytes). Lines end
// at CR LF, LF or CR and are counted from 1. With `reads` (the sections and keys the menu
// reads), a file of millions of sections or keys is laid out in bounded memory: beyond the
// first kMostLaidOut, only the first section of each name read and the keys read in it.
IniLayout LayOut(std::string_view text, const std::vector<config::IniRead>* reads = nullptr);

}  // namespace authoring

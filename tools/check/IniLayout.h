// An INI file laid out line by line, for the checker: where each section and key stands, by
// the same rules the menu's reader (config/IniFile.h) finds them. The values the menu gets
// still come from the reader itself; this only knows where they are and what is never read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"
#include "platform/System.h"

namespace authoring {

struct IniKey {
  std::string name;
  std::string value;  // blanks and one pair of quotes removed, not shortened
  int line = 0;
  std::size_t length = 0;  // of the value; more than value.size() only for a line too long to keep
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

inline constexpr std::size_t kLongestLaidOutLine = 1 << 20;

// Lays out a text given in pieces of any size, in the same way as LayOut below. Of a line
// longer than kLongestLaidOutLine only its start is kept; a key's length still counts it all.
class IniLayoutBuilder {
 public:
  explicit IniLayoutBuilder(const std::vector<config::IniRead>* reads = nullptr);
  void Take(std::string_view text);
  IniLayout Finish();

 private:
  void Line(std::string_view raw, std::size_t dropped);
  void Untold(int line);

  const std::vector<config::IniRead>* reads_;
  std::vector<char> readLength_;  // whether a section read has a name of that length
  IniLayout layout_;
  bool inSection_ = false;  // whether the lines below belong to a section laid out
  int line_ = 0;
  std::string partial_;        // the line begun at the end of the last piece
  std::size_t dropped_ = 0;    // its bytes beyond kLongestLaidOutLine
  bool afterCr_ = false;       // the last piece ended with CR: a LF at the next one's start is its
  bool open_ = false;          // a line has begun and not yet ended
};

// Lays out the text the reader works on (config::ProfileText of the file's bytes). Lines end
// at CR LF, LF or CR and are counted from 1. With `reads` (the sections and keys the menu
// reads), a file of millions of sections or keys is laid out in bounded memory: beyond the
// first kMostLaidOut, only the first section of each name read and the keys read in it.
IniLayout LayOut(std::string_view text, const std::vector<config::IniRead>* reads = nullptr);

// What Windows reads of an autorun.inf: its [autorun] keys open (or shellexecute), icon,
// action and label.
const std::vector<config::IniRead>& AutorunReads();

// Lays out the file `file`, read in pieces and never kept whole (as the reader would read it:
// config::ProfileText of its bytes), with `reads` as above; `seeText`, where given, sees the
// same text a piece at a time. Anything but Ok leaves `layout` as it was.
platform::ReadStatus LayOutFile(const std::filesystem::path& file,
                                const std::vector<config::IniRead>* reads, IniLayout& layout,
                                const std::function<void(std::string_view)>& seeText = {});

}  // namespace authoring

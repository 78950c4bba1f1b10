// The INI reader. It follows the rules of the Windows profile functions
// (GetPrivateProfileString), so that a CD's files read alike on Windows and on Linux:
//
// - Lines end at CR LF, LF or CR. Bytes are taken over unchanged (Windows-1252); a NUL byte is
//   an ordinary byte. A file that starts with the UTF-16LE byte-order mark is read as UTF-16
//   and turned into Windows-1252 ("?" for what it cannot hold), as Windows does. A UTF-8
//   byte-order mark is not understood: it spoils the first line, as on Windows.
// - Blanks are space, tab and vertical tab.
// - A line whose first non-blank byte is "[" opens a section. Its name runs to the first "]"
//   or, without one, to the end of the line; blanks around the name are removed and the rest
//   of the line after "]" is ignored. Lines before the first section belong to none.
// - Any other line with an "=" gives a key: the text before the first "=" is the key, the
//   text after it the value, blanks removed around both; a value enclosed in a pair of double
//   quotes, or of single quotes, loses that pair. A line whose first non-blank byte is ";"
//   is a comment; a line without "=" is no key and hides nothing.
// - Section and key names match without regard to the case of ASCII letters; the names asked
//   for lose their leading and trailing spaces first. When a section occurs twice only the
//   first counts; when a key occurs twice in it the first counts.
// - A key present with nothing after "=" gives an empty value, not the default. A missing
//   file, section or key gives the default, without its trailing spaces.
// - A value is returned with at most kMaxValueLength bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// The menu reads through a buffer of 2048 characters, its terminating NUL included.
inline constexpr std::size_t kMaxValueLength = 2047;

// The sections and keys of an INI file's text, as views into it (the text must outlive the
// index). Building it finds the section headers in one pass that jumps from "[" to "["; the
// lines of a section are split into keys only when a read asks that section, only as far as
// the read needs, and never twice. So however often and in whatever order the file is asked,
// no byte is looked at more than twice, and a large part that nobody asks costs one scan.
class IniIndex {
 public:
  explicit IniIndex(std::string_view text);

  // The value of the first key `ident` in the first section `section`, with blanks and one
  // pair of quotes removed but not yet shortened; nothing when the section or key is missing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view ident) const;

 private:
  struct Key {
    std::string_view name;
    std::string_view value;
  };
  struct Section {
    std::string_view name;
    std::size_t bodyBegin;  // just after the name: the rest of the header line holds no key
    std::size_t bodyEnd;    // where the next header line starts
  };
  // A section whose lines have been split up to `splitTo`, with the next LF and CR at or
  // after that point as memchr found them (kept, so that text without CR is not searched for
  // one again at every line).
  struct SplitSection {
    std::size_t section;
    std::vector<Key> keys;
    std::size_t splitTo;
    std::size_t nextLf;
    std::size_t nextCr;
  };

  std::optional<std::size_t> SectionIndex(std::string_view name) const;
  SplitSection& Split(std::size_t section) const;
  std::size_t LineEnd(SplitSection& s, std::size_t from) const;

  std::string_view text_;
  std::vector<Section> sections_;
  mutable std::vector<SplitSection> split_;
};

// The text the reader works on, from a file's bytes: UTF-16LE (with its byte-order mark)
// turned into Windows-1252, anything else unchanged.
std::string ProfileText(std::string bytes);

// What the reader answers for one read of a file holding `fileBytes`. TIniFile gives the
// same answers; this form lets a test compare the rules with the system's own functions on
// generated files.
std::string ReadProfileString(std::string_view fileBytes, std::string_view section,
                              std::string_view ident, std::string_view defaultValue);

// The reader the settings records are filled through. It reads the file once, when it is
// created; a missing file, a folder or a file that cannot be read is no error and behaves like
// a file without keys.
class TIniFile {
 public:
  explicit TIniFile(const std::string& path);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;

 private:
  const std::string text_;
  const IniIndex index_;
};

}  // namespace config

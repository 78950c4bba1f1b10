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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// The menu reads through a buffer of 2048 characters, its terminating NUL included.
inline constexpr std::size_t kMaxValueLength = 2047;

// A read the menu makes: a section and a key in it.
struct IniRead {
  std::string Section;
  std::string Key;
};

// The text the reader works on, from a file's bytes in pieces of any size: UTF-16LE (with its
// byte-order mark) turned into Windows-1252, anything else unchanged. `emit` is handed the text
// a piece at a time, each valid only during the call.
class ProfileTextDecoder {
 public:
  template <typename Emit>
  void Take(std::string_view bytes, Emit&& emit) {
    if (!started_) {
      const std::size_t wanted = std::min(bytes.size(), 2 - head_.size());
      head_.append(bytes.substr(0, wanted));
      bytes.remove_prefix(wanted);
      if (head_.size() < 2) return;
      started_ = true;
      utf16_ = head_ == "\xFF\xFE";
      if (!utf16_) emit(std::string_view(head_));
    }
    if (!utf16_) {
      if (!bytes.empty()) emit(bytes);
      return;
    }
    text_.clear();
    DecodeUtf16(bytes);
    if (!text_.empty()) emit(std::string_view(text_));
  }
  // The file has ended: a file of fewer than two bytes is handed over now.
  template <typename Emit>
  void Finish(Emit&& emit) {
    if (started_) return;
    started_ = true;
    if (!head_.empty()) emit(std::string_view(head_));
  }

 private:
  void DecodeUtf16(std::string_view bytes);

  // The file's first bytes decide whether it is UTF-16; until two have come they wait here.
  std::string head_;
  bool started_ = false, utf16_ = false;
  int unitLow_ = -1;  // the first byte of a UTF-16 unit whose second is still to come
  bool afterHighSurrogate_ = false;
  std::string text_;
};

// The reader proper. It is told the reads it must answer before it sees the file, and then
// takes the file's bytes in pieces of any size, in one pass: it keeps the first section of
// each asked name and in it the first line of each asked key, and of that value no more than
// an answer can hold. So it needs a few kilobytes whatever the file holds (long lines, a
// million sections), and it stops reading once no later byte can change an answer.
class ProfileReader {
 public:
  explicit ProfileReader(const std::vector<IniRead>& reads);

  // The next bytes of the file, exactly as stored (the reader recognises UTF-16 itself).
  void Take(std::string_view bytes);
  // The file has ended.
  void Finish();
  // True once no further byte can change an answer.
  bool Done() const;

  // The answer to one of the reads it was made for: the value, shortened to kMaxValueLength,
  // or the default without its trailing spaces; the default also for any other read.
  std::string Answer(std::string_view section, std::string_view ident,
                     std::string_view defaultValue) const;

 private:
  struct Key {
    std::string name;  // as asked, spaces around it removed
    bool found = false;
    std::string value;
  };
  struct Section {
    std::string name;
    bool seen = false;  // its first section has begun: later ones of that name count for nothing
    std::vector<Key> keys;
  };
  enum class State { LineStart, Skip, Header, KeyName, Value };

  void TakeText(const char* p, const char* end);
  void AddNameByte(char c);
  void EndHeader();
  void EndKeyName();
  void EndValue();
  const Key* FindKey(std::string_view section, std::string_view ident) const;

  std::vector<Section> sections_;
  std::size_t longestName_ = 0;
  // Whether an asked section has a name of that length: most headers of a large file are
  // told from every asked name by their length alone.
  std::vector<char> sectionLength_;
  ProfileTextDecoder text_;
  // The line being read: the section it belongs to (or none), the name read so far (as many
  // bytes as the longest asked name and one more), the length up to its last non-blank byte,
  // and of a value the bytes an answer can hold.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  State state_ = State::LineStart;
  std::size_t section_ = kNone;
  std::size_t sectionsLeft_ = 0;  // asked sections whose first occurrence is still to come
  std::string name_;
  std::size_t nameLength_ = 0, nameTrimmed_ = 0;
  std::size_t key_ = kNone;
  std::string value_;
  std::size_t valueLength_ = 0, valueTrimmed_ = 0;
  char valueLast_ = 0;
  bool finished_ = false;
};

// The text the reader works on, from a file's bytes: UTF-16LE (with its byte-order mark)
// turned into Windows-1252, anything else unchanged.
std::string ProfileText(std::string bytes);

// What the reader answers for one read of a file holding `fileBytes`. TIniFile gives the
// same answers; this form lets a test compare the rules with the system's own functions on
// generated files.
std::string ReadProfileString(std::string_view fileBytes, std::string_view section,
                              std::string_view ident, std::string_view defaultValue);

// The reader the settings records are filled through, made for the reads it will be asked.
// It reads the file once, when it is created, and at most its first kMaxProfileBytes: a
// start-up file has a few kilobytes, and the rest of one this large counts as absent (nor does
// a file of the system's that never ends hold up the menu). A missing file, a folder or a
// file that cannot be read is no error and behaves like a file without keys.
inline constexpr std::uint64_t kMaxProfileBytes = 256ull << 20;

class TIniFile {
 public:
  TIniFile(const std::string& path, const std::vector<IniRead>& reads);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;

 private:
  ProfileReader reader_;
};

}  // namespace config

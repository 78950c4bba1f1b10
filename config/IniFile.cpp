#include "config/IniFile.h"

#include <algorithm>
#include <cstring>

#include "platform/System.h"

namespace config {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The names a caller asks for lose spaces only: a tab stays and then matches nothing.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// Windows-1252 bytes 0x80 to 0x9F and the characters they stand for; the five bytes that
// stand for no character map to the control characters of the same number, as on Windows.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

IniIndex::IniIndex(std::string_view text) : text_(text) {
  // A header is a "[" with nothing but blanks between it and the start of its line, so the
  // scan jumps from one "[" to the next instead of walking every line.
  const std::size_t size = text.size();
  std::size_t from = 0;
  while (from < size) {
    const void* hit = std::memchr(text.data() + from, '[', size - from);
    if (!hit) break;
    const std::size_t open = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    std::size_t lineStart = open;
    while (lineStart > 0 && IsBlank(text[lineStart - 1])) --lineStart;
    if (lineStart > 0 && !IsLineEnd(text[lineStart - 1])) {
      from = open + 1;
      continue;
    }
    std::size_t nameEnd = open + 1;
    while (nameEnd < size && text[nameEnd] != ']' && !IsLineEnd(text[nameEnd])) ++nameEnd;
    if (!sections_.empty()) sections_.back().bodyEnd = lineStart;
    sections_.push_back({TrimBlanks(text.substr(open + 1, nameEnd - open - 1)), nameEnd, size});
    from = nameEnd;
  }
}

std::size_t IniIndex::LineEnd(SplitSection& s, std::size_t from) const {
  const std::size_t end = sections_[s.section].bodyEnd;
  const auto next = [&](char c) {
    const void* hit = std::memchr(text_.data() + from, c, end - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : end;
  };
  if (s.nextLf < from) s.nextLf = next('\n');
  if (s.nextCr < from) s.nextCr = next('\r');
  return std::min(s.nextLf, s.nextCr);
}

IniIndex::SplitSection& IniIndex::Split(std::size_t section) const {
  for (SplitSection& s : split_) {
    if (s.section == section) return s;
  }
  // The first line to split starts after the end of the header line. The body begins past the
  // "[", so the position before it stands for "LF and CR not yet looked for".
  const std::size_t begin = sections_[section].bodyBegin;
  SplitSection& s = split_.emplace_back(SplitSection{section, {}, begin, begin - 1, begin - 1});
  s.splitTo = LineEnd(s, begin);
  return s;
}

std::optional<std::size_t> IniIndex::SectionIndex(std::string_view name) const {
  // A section already asked for is the first of its name (names match alike whatever their
  // case), so the few sections asked so far are looked at before all the others.
  for (const SplitSection& s : split_) {
    if (EqualIgnoringCase(sections_[s.section].name, name)) return s.section;
  }
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (EqualIgnoringCase(sections_[i].name, name)) return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> IniIndex::Find(std::string_view section,
                                               std::string_view ident) const {
  const std::optional<std::size_t> index = SectionIndex(TrimSpaces(section));
  if (!index) return std::nullopt;
  ident = TrimSpaces(ident);
  SplitSection& s = Split(*index);
  for (const Key& k : s.keys) {
    if (EqualIgnoringCase(k.name, ident)) return k.value;
  }
  const std::size_t bodyEnd = sections_[*index].bodyEnd;
  while (s.splitTo < bodyEnd) {
    const std::size_t lineBegin = s.splitTo + 1;
    s.splitTo = LineEnd(s, lineBegin);
    const std::string_view line = TrimBlanks(text_.substr(lineBegin, s.splitTo - lineBegin));
    if (line.empty() || line.front() == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const Key& k = s.keys.emplace_back(
        Key{TrimBlanks(line.substr(0, eq)), Unquote(TrimBlanks(line.substr(eq + 1)))});
    if (EqualIgnoringCase(k.name, ident)) return k.value;
  }
  return std::nullopt;
}

std::string ProfileText(std::string bytes) {
  if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return bytes;
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
    const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size() &&
                           (static_cast<unsigned char>(bytes[i + 3]) & 0xFC) == 0xDC;
    if (pairStart) i += 2;  // one character beyond the 16-bit range, one "?"
    text += ToCp1252(unit);
  }
  return text;
}

namespace {
std::string Answer(const IniIndex& index, std::string_view section, std::string_view ident,
                   std::string_view defaultValue) {
  const std::optional<std::string_view> value = index.Find(section, ident);
  std::string_view result = value ? *value : defaultValue;
  // The default loses its trailing spaces (only those), as the profile functions do.
  if (!value) {
    while (!result.empty() && result.back() == ' ') result.remove_suffix(1);
  }
  return std::string(result.substr(0, kMaxValueLength));
}

std::string LoadText(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) bytes.clear();
  return ProfileText(std::move(bytes));
}
}  // namespace

std::string ReadProfileString(std::string_view fileBytes, std::string_view section,
                              std::string_view ident, std::string_view defaultValue) {
  const std::string text = ProfileText(std::string(fileBytes));
  return Answer(IniIndex(text), section, ident, defaultValue);
}

TIniFile::TIniFile(const std::string& path) : text_(LoadText(path)), index_(text_) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  return Answer(index_, section, ident, defaultValue);
}

}  // namespace config

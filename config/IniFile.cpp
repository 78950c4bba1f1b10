#include "config/IniFile.h"

#include <algorithm>
#include <cstring>

#include "platform/System.h"

namespace config {
namespace {

// The reader's loop runs once per byte of files of any size; the logic is built for size, so
// its small steps are inlined by request.
[[gnu::always_inline]] inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }
[[gnu::always_inline]] inline bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The names a caller asks for lose spaces only: a tab stays and then matches nothing.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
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

// UTF-16LE into Windows-1252: a unit may be split between pieces, and a high surrogate followed
// by a low one is one character ("?").
void ProfileTextDecoder::DecodeUtf16(std::string_view bytes) {
  text_.reserve(bytes.size() / 2 + 1);
  for (const char b : bytes) {
    if (unitLow_ < 0) {
      unitLow_ = static_cast<unsigned char>(b);
      continue;
    }
    const auto high = static_cast<unsigned char>(b);
    const auto unit = static_cast<char16_t>(unitLow_ | (high << 8));
    unitLow_ = -1;
    if (afterHighSurrogate_) {
      afterHighSurrogate_ = false;
      if ((high & 0xFC) == 0xDC) continue;
    }
    text_ += ToCp1252(unit);
    afterHighSurrogate_ = unit >= 0xD800 && unit <= 0xDBFF;
  }
}

std::string ProfileText(std::string bytes) {
  if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return bytes;
  std::string text;
  ProfileTextDecoder decoder;
  decoder.Take(bytes, [&text](std::string_view t) { text = t; });
  return text;
}

ProfileReader::ProfileReader(const std::vector<IniRead>& reads) {
  for (const IniRead& r : reads) {
    const std::string_view sectionName = TrimSpaces(r.Section);
    const std::string_view keyName = TrimSpaces(r.Key);
    auto s = std::find_if(sections_.begin(), sections_.end(),
                          [&](const Section& x) { return EqualIgnoringCase(x.name, sectionName); });
    if (s == sections_.end()) s = sections_.insert(sections_.end(), Section{std::string(sectionName), false, {}});
    if (std::none_of(s->keys.begin(), s->keys.end(), [&](const Key& k) { return EqualIgnoringCase(k.name, keyName); })) {
      s->keys.push_back(Key{std::string(keyName), false, {}});
    }
    longestName_ = std::max({longestName_, sectionName.size(), keyName.size()});
  }
  sectionsLeft_ = sections_.size();
  sectionLength_.assign(longestName_ + 1, 0);
  for (const Section& s : sections_) sectionLength_[s.name.size()] = 1;
}

bool ProfileReader::Done() const {
  if (finished_) return true;
  if (sectionsLeft_ > 0 || key_ != kNone) return false;
  return section_ == kNone || std::all_of(sections_[section_].keys.begin(), sections_[section_].keys.end(),
                                          [](const Key& k) { return k.found; });
}

void ProfileReader::Take(std::string_view bytes) {
  if (finished_) return;
  text_.Take(bytes, [this](std::string_view t) { TakeText(t.data(), t.data() + t.size()); });
}

void ProfileReader::Finish() {
  if (finished_) return;
  text_.Finish([this](std::string_view t) { TakeText(t.data(), t.data() + t.size()); });
  // The last line needs no line end.
  if (state_ == State::Header) EndHeader();
  if (state_ == State::Value) EndValue();
  state_ = State::LineStart;
  finished_ = true;
}

[[gnu::always_inline]] inline void ProfileReader::AddNameByte(char c) {
  if (nameLength_ == 0 && IsBlank(c)) return;
  // One byte more than the longest name asked tells a longer name from an equal one.
  if (name_.size() <= longestName_) name_ += c;
  ++nameLength_;
  if (!IsBlank(c)) nameTrimmed_ = nameLength_;
}

void ProfileReader::EndHeader() {
  section_ = kNone;
  // Longer than any name asked, or of no asked name's length.
  if (nameTrimmed_ > name_.size() || nameTrimmed_ > longestName_ || !sectionLength_[nameTrimmed_]) return;
  const std::string_view name = std::string_view(name_).substr(0, nameTrimmed_);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (!EqualIgnoringCase(sections_[i].name, name)) continue;
    // Only the first section of a name counts.
    if (!sections_[i].seen) {
      sections_[i].seen = true;
      --sectionsLeft_;
      section_ = i;
    }
    return;
  }
}

void ProfileReader::EndKeyName() {
  key_ = kNone;
  if (nameTrimmed_ > name_.size()) return;
  const std::string_view name = std::string_view(name_).substr(0, nameTrimmed_);
  std::vector<Key>& keys = sections_[section_].keys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!EqualIgnoringCase(keys[i].name, name)) continue;
    // Only the first line of a key counts.
    if (!keys[i].found) key_ = i;
    return;
  }
}

void ProfileReader::EndValue() {
  Key& key = sections_[section_].keys[key_];
  key_ = kNone;
  // Blanks around the value go, then one pair of enclosing quotes; what is kept of it
  // (kMaxValueLength + 1 bytes) holds every byte of an answer.
  const std::size_t length = valueTrimmed_;
  const char first = length > 0 ? value_[0] : 0;
  const bool quoted = length >= 2 && (first == '"' || first == '\'') && valueLast_ == first;
  const std::size_t begin = quoted ? 1 : 0;
  const std::size_t end = quoted ? length - 1 : length;
  key.value = value_.substr(begin, std::min(end - begin, kMaxValueLength));
  key.found = true;
}

void ProfileReader::TakeText(const char* p, const char* end) {
  while (p < end) {
    const char c = *p;
    switch (state_) {
      case State::LineStart:
        if (IsBlank(c) || IsLineEnd(c)) {
          ++p;
        } else if (c == '[') {
          name_.clear();
          nameLength_ = nameTrimmed_ = 0;
          state_ = State::Header;
          ++p;
        } else if (c == ';' || section_ == kNone) {
          state_ = State::Skip;  // a comment, or a line that no read asks for
        } else {
          name_.clear();
          nameLength_ = nameTrimmed_ = 0;
          state_ = State::KeyName;
        }
        break;
      case State::Skip: {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = static_cast<const char*>(
            std::memchr(p, '\r', static_cast<std::size_t>((lf ? lf : end) - p)));
        if (!lineEnd) lineEnd = lf;
        if (!lineEnd) {
          p = end;
        } else {
          p = lineEnd + 1;
          state_ = State::LineStart;
        }
        break;
      }
      case State::Header: {
        while (p < end && *p != ']' && !IsLineEnd(*p)) AddNameByte(*p++);
        if (p == end) break;
        const char last = *p++;
        EndHeader();
        // The rest of the header line holds no key.
        state_ = last == ']' ? State::Skip : State::LineStart;
        break;
      }
      case State::KeyName:
        ++p;
        if (c == '=') {
          EndKeyName();
          value_.clear();
          valueLength_ = valueTrimmed_ = 0;
          state_ = key_ == kNone ? State::Skip : State::Value;
        } else if (IsLineEnd(c)) {
          state_ = State::LineStart;  // no "=": no key, and it hides none
        } else {
          AddNameByte(c);
        }
        break;
      case State::Value:
        ++p;
        if (IsLineEnd(c)) {
          EndValue();
          state_ = State::LineStart;
        } else if (valueLength_ > 0 || !IsBlank(c)) {
          if (value_.size() <= kMaxValueLength) value_ += c;
          ++valueLength_;
          if (!IsBlank(c)) {
            valueTrimmed_ = valueLength_;
            valueLast_ = c;
          }
        }
        break;
    }
  }
}

const ProfileReader::Key* ProfileReader::FindKey(std::string_view section, std::string_view ident) const {
  section = TrimSpaces(section);
  ident = TrimSpaces(ident);
  for (const Section& s : sections_) {
    if (!EqualIgnoringCase(s.name, section)) continue;
    for (const Key& k : s.keys) {
      if (EqualIgnoringCase(k.name, ident)) return k.found ? &k : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

std::string ProfileReader::Answer(std::string_view section, std::string_view ident,
                                  std::string_view defaultValue) const {
  if (const Key* k = FindKey(section, ident)) return k->value;
  // The default loses its trailing spaces (only those), as the profile functions do.
  while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
  return std::string(defaultValue.substr(0, kMaxValueLength));
}

std::string ReadProfileString(std::string_view fileBytes, std::string_view section,
                              std::string_view ident, std::string_view defaultValue) {
  ProfileReader reader({IniRead{std::string(section), std::string(ident)}});
  reader.Take(fileBytes);
  reader.Finish();
  return reader.Answer(section, ident, defaultValue);
}

TIniFile::TIniFile(const std::string& path, const std::vector<IniRead>& reads) : reader_(reads) {
  std::uint64_t taken = 0;
  const platform::ReadStatus status = platform::ReadFileInPieces(path, [&](std::string_view piece) {
    piece = piece.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), kMaxProfileBytes - taken)));
    taken += piece.size();
    reader_.Take(piece);
    return taken < kMaxProfileBytes && !reader_.Done();
  });
  // A file that fails while it is read is as unreadable as one that cannot be opened.
  if (status != platform::ReadStatus::Ok) reader_ = ProfileReader(reads);
  reader_.Finish();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  return reader_.Answer(section, ident, defaultValue);
}

}  // namespace config

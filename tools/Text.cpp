#include "tools/Text.h"

#include <cstdio>

#include "platform/Codepage.h"

namespace authoring {
namespace {

bool ValidUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = platform::DecodeUtf8(s.substr(i), cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Whether a character of a multi-byte UTF-8 sequence is one a German text saved as UTF-8 holds
// (Latin letters, punctuation, currency, arrows, emoji), rather than Windows-1252 characters
// that happen to form a sequence: "\xDF\x93" is "ß“" in Windows-1252 and an NKo letter in UTF-8.
bool MeantAsUtf8(char32_t cp) {
  return (cp >= 0xA0 && cp <= 0x24F) || (cp >= 0x1E00 && cp <= 0x1EFF) ||
         (cp >= 0x2000 && cp <= 0x2BFF) || cp >= 0x10000;
}

}  // namespace

std::string Cp1252FromUtf8(std::string_view utf8) {
  return ValidUtf8(utf8) ? platform::AnsiFromUtf8Lossy(utf8) : std::string(utf8);
}

bool LooksLikeUtf8(std::string_view text) {
  Utf8Judge judge;
  judge.Take(text);
  return judge.Looks();
}

void Utf8Judge::Take(std::string_view piece) {
  if (failed_) return;
  char32_t cp = 0;
  // A sequence begun in the last piece is finished with this one's first bytes.
  while (!pending_.empty() && !piece.empty()) {
    pending_ += piece.front();
    piece.remove_prefix(1);
    const std::size_t n = platform::DecodeUtf8(pending_, cp);
    if (n == pending_.size()) {
      if (!MeantAsUtf8(cp)) failed_ = true;
      multiByte_ = true;
      pending_.clear();
    } else if (n != 0 || pending_.size() == 4) {
      failed_ = true;
    }
    if (failed_) return;
  }
  for (std::size_t i = 0; i < piece.size();) {
    const std::size_t n = platform::DecodeUtf8(piece.substr(i), cp);
    if (n == 0) {
      // Too few bytes left for the sequence they begin: it may go on in the next piece.
      if (piece.size() - i < 4 && static_cast<unsigned char>(piece[i]) >= 0xC2) {
        pending_ = piece.substr(i);
        return;
      }
      failed_ = true;
      return;
    }
    if (n > 1 && !MeantAsUtf8(cp)) {
      failed_ = true;
      return;
    }
    multiByte_ = multiByte_ || n > 1;
    i += n;
  }
}

std::string Cp1252FromUtf8Lines(std::string_view text, int& lines, std::string& converted) {
  std::string out;
  out.reserve(text.size());
  lines = 0;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find_first_of("\r\n", from);
    end = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(from, end - from);
    if (LooksLikeUtf8(line)) {
      out += platform::AnsiFromUtf8Lossy(line);
      converted += line;
      ++lines;
    } else {
      out += line;
    }
    const std::size_t next = text.find_first_not_of("\r\n", end);
    out += text.substr(end, (next == std::string_view::npos ? text.size() : next) - end);
    from = next == std::string_view::npos ? text.size() : next;
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  if (!ValidUtf8(utf8)) return utf8.size();
  std::size_t units = 0;
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    i += platform::DecodeUtf8(utf8.substr(i), cp);
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::string JsonString(std::string_view cp1252) {
  std::string out = "\"";
  for (char c : platform::Utf8FromAnsi(cp1252)) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FoldCase(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      c = static_cast<char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {  // Š Œ Ž
      c = static_cast<char>(b + 0x10);
    } else if (b == 0x9F) {  // Ÿ
      c = static_cast<char>(0xFF);
    }
  }
  return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

}  // namespace authoring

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

}  // namespace

std::string Cp1252FromUtf8(std::string_view utf8) {
  return ValidUtf8(utf8) ? platform::AnsiFromUtf8Lossy(utf8) : std::string(utf8);
}

bool LooksLikeUtf8(std::string_view text) {
  bool multiByte = false;
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::DecodeUtf8(text.substr(i), cp);
    if (n == 0) return false;
    multiByte = multiByte || n > 1;
    i += n;
  }
  return multiByte;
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

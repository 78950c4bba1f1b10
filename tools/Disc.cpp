// The disc's label and the media an image fits (tools/Disc.h).
#include "tools/Disc.h"

#include <string_view>

#include "platform/Codepage.h"
#include "tools/Text.h"

namespace authoring {
namespace {

// The media's capacities in 2048-byte sectors: 74 and 80 minutes of CD, a single-layer DVD.
constexpr std::uint64_t kCd650 = 333000ULL * 2048;
constexpr std::uint64_t kCd700 = 360000ULL * 2048;
constexpr std::uint64_t kDvd = 2295104ULL * 2048;

const char* Spelled(unsigned char c) {
  switch (c) {
    case 0xC4: case 0xE4: return "AE";
    case 0xD6: case 0xF6: return "OE";
    case 0xDC: case 0xFC: return "UE";
    case 0xDF: return "SS";
    default: return nullptr;
  }
}

}  // namespace

std::string LabelFromTitle(const std::string& title) {
  std::string label;
  bool gap = false;
  for (const char ch : title) {
    const auto c = static_cast<unsigned char>(ch);
    const char* spelled = Spelled(c);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && !spelled) {
      gap = true;
      continue;
    }
    if (gap && !label.empty()) label += '_';
    gap = false;
    if (spelled) {
      label.append(spelled);
    } else {
      label.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
    }
  }
  if (label.size() > kLabelLength) label.resize(kLabelLength);
  while (!label.empty() && label.back() == '_') label.pop_back();
  return label;
}

namespace {

bool JolietHolds(char32_t c) {
  return c >= 0x20 && c != 0x7F && std::u32string_view(U"*/:;?\\").find(c) == std::u32string_view::npos;
}

}  // namespace

std::string MenuTitle(const std::string& header, const std::string& header2) {
  if (header.empty() || header2.empty()) return header + header2;
  return header + " " + header2;
}

std::string JolietLabelFromTitle(const std::string& title) {
  std::string label;
  std::size_t units = 0;
  for (const char ch : title) {
    const std::string c = platform::Utf8FromAnsi(std::string(1, ch));
    char32_t cp = 0;
    platform::DecodeUtf8(c, cp);
    if (units == kJolietLabelLength) break;
    label += JolietHolds(cp) ? c : "_";
    ++units;
  }
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::string CheckedLabel(const std::string& label) {
  if (label.empty() || Utf16Length(label) > kJolietLabelLength) return "";
  char32_t cp = 0;
  for (std::size_t i = 0; i < label.size();) {
    const std::size_t n = platform::DecodeUtf8(std::string_view(label).substr(i), cp);
    if (n == 0 || !JolietHolds(cp)) return "";
    i += n;
  }
  return label;
}

std::string MediaFit(std::uint64_t bytes) {
  if (bytes <= kCd650) return "fits a 650 MB CD";
  if (bytes <= kCd700) return "fits a 700 MB CD (not a 650 MB one)";
  if (bytes <= kDvd) return "fits a 4.7 GB DVD (no CD)";
  return "";
}

}  // namespace authoring

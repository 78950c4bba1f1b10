// The disc's label and the media an image fits (tools/Disc.h).
#include "tools/Disc.h"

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

std::string CheckedLabel(const std::string& label) {
  if (label.empty() || label.size() > kLabelLength) return "";
  std::string out;
  for (const char ch : label) {
    const char c = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return "";
    out += c;
  }
  return out;
}

std::string MediaFit(std::uint64_t bytes) {
  if (bytes <= kCd650) return "fits a 650 MB CD";
  if (bytes <= kCd700) return "fits a 700 MB CD (not a 650 MB one)";
  if (bytes <= kDvd) return "fits a 4.7 GB DVD (no CD)";
  return "";
}

}  // namespace authoring

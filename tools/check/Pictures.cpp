#include "tools/check/Pictures.h"

namespace authoring {
namespace {

// JPEG frame markers (the byte after 0xFF) and what a decoder needs to read each.
constexpr unsigned char kBaseline = 0xC0, kExtended = 0xC1, kProgressive = 0xC2,
                        kLossless = 0xC3, kArithmetic = 0xC9, kArithmeticProgressive = 0xCA,
                        kArithmeticLossless = 0xCB, kStartOfScan = 0xDA, kAdobe = 0xEE;

unsigned Byte(std::string_view b, std::size_t at) {
  return at < b.size() ? static_cast<unsigned char>(b[at]) : 0U;
}

}  // namespace

std::string PictureKind(std::string_view b) {
  if (b.empty()) return "an empty file (0 bytes)";
  if (b.starts_with("\x89PNG\r\n\x1A\n")) return "a PNG picture named .jpg";
  if (b.starts_with("GIF8")) return "a GIF picture named .jpg";
  if (b.starts_with("BM")) return "a BMP picture named .jpg";
  if (b.starts_with("RIFF") && b.substr(8, 4) == "WEBP") return "a WebP picture named .jpg";
  if (b.size() > 12 && b.substr(4, 4) == "ftyp") return "a HEIF or AVIF picture named .jpg";
  if (!b.starts_with("\xFF\xD8")) return "no JPEG file at all";
  bool adobe = false;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (Byte(b, at) != 0xFF) return {};
    const unsigned marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = (Byte(b, at + 2) << 8) | Byte(b, at + 3);
    if (marker == kAdobe) adobe = true;
    if (marker == kBaseline || marker == kExtended || marker == kProgressive ||
        marker == kLossless || (marker >= kArithmetic && marker <= kArithmeticLossless)) {
      const unsigned components = Byte(b, at + 9);
      if (components == 4) return adobe ? "a CMYK JPEG (Adobe)" : "a CMYK JPEG";
      if (marker == kProgressive) return "a progressive JPEG";
      if (marker == kArithmetic || marker == kArithmeticProgressive)
        return "an arithmetic-coded JPEG";
      if (marker == kLossless || marker == kArithmeticLossless) return "a lossless JPEG";
      if (components != 1 && components != 3)
        return "a JPEG of " + std::to_string(components) + " colour components";
      return {};
    }
    if (marker == kStartOfScan) return {};
    at += 2 + length;
  }
  return {};
}

}  // namespace authoring

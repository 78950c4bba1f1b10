#include "tools/check/Executable.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "tools/LittleEndian.h"

namespace authoring {
namespace {

constexpr std::size_t kNewHeaderPointer = 0x3C;
constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;
// The optional header follows the signature (4 bytes) and the file header (20 bytes).
constexpr std::size_t kOptionalHeaderOffset = 24;
// A header pointer beyond this is no program's (Windows reads the headers from the first pages).
constexpr std::uint32_t kLargestHeaderPointer = 64 * 1024;

bool LooksLikeText(std::string_view b) {
  const std::string_view head = b.substr(0, 512);
  return std::all_of(head.begin(), head.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 || c == '\n' || c == '\r' || c == '\t' || c == '\f';
  });
}

}  // namespace

std::string WhyNoWindowsProgram(std::string_view b) {
  if (b.empty()) return "it is empty (0 bytes)";
  if (b.starts_with("\x7F" "ELF")) return "it is a Linux program (ELF)";
  if (b.starts_with("#!")) return "it is a script (it starts with \"#!\")";
  if (b.starts_with("\xCF\xFA\xED\xFE") || b.starts_with("\xCE\xFA\xED\xFE"))
    return "it is a macOS program";
  if (!b.starts_with("MZ")) {
    return LooksLikeText(b) ? "it is a text file" : "it has no \"MZ\" header of a Windows program";
  }
  if (b.size() < kNewHeaderPointer + 4)
    return "it is cut off inside its \"MZ\" header";
  const std::uint32_t pe = ReadLittle(b, kNewHeaderPointer, 4);
  if (pe < kNewHeaderPointer + 4 || pe > kLargestHeaderPointer || b.size() < pe + 4 ||
      b.substr(pe, 4) != std::string_view("PE\0\0", 4)) {
    return "its \"MZ\" header leads to no \"PE\" header (a DOS program, or a damaged file)";
  }
  if (b.size() < pe + kOptionalHeaderOffset + 2) return "it is cut off inside its \"PE\" header";
  const std::uint32_t magic = ReadLittle(b, pe + kOptionalHeaderOffset, 2);
  if (magic != kPe32 && magic != kPe32Plus) return "its \"PE\" header is damaged";
  return {};
}

std::string WhyNoWindowsProgramFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be read";
  std::string head(kLargestHeaderPointer + kOptionalHeaderOffset + 2, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return WhyNoWindowsProgram(head);
}

}  // namespace authoring

// Numbers stored least significant byte first, as a Windows program's headers, resources and
// icon files hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace authoring {

// The `bytes`-byte number at `at`; the caller has checked that it lies inside `b`.
template <typename Number = std::uint32_t>
Number ReadLittle(std::string_view b, std::size_t at, int bytes) {
  Number v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = static_cast<Number>((v << 8) | static_cast<unsigned char>(b[at + i]));
  return v;
}

inline void WriteLittle(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void AppendLittle(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace authoring

// A PNG writer for the preview: 24-bit RGB, deflate with stored blocks only, so no
// compression library is needed (the pictures are small and written once).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

std::uint32_t Crc32(std::string_view bytes);
std::uint32_t Adler32(std::string_view bytes);

// The PNG file of a picture: `rgb` holds width * height * 3 bytes, rows top to bottom.
std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace authoring

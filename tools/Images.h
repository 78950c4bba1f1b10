// The picture files the author's tool writes: PNG through libpng, JPEG through libjpeg.
#pragma once

#include <string>
#include <vector>

namespace authoring {

// The file of a picture: `rgb` holds width * height * 3 bytes, rows top to bottom. Empty when
// the library fails.
std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgb);
std::string EncodeJpeg(int width, int height, const std::vector<unsigned char>& rgb, int quality = 92);

}  // namespace authoring

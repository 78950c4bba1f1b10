#include "assets/Assets.h"

#include <cstdint>

#include "assets/Embedded.h"

namespace assets {
namespace {

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }

}  // namespace

Blob QuarelPicture() { return {embedded::kQuarelJpg, embedded::kQuarelJpgSize}; }
Blob MeldorPicture() { return {embedded::kMeldorJpg, embedded::kMeldorJpgSize}; }
Blob PovanePicture() { return {embedded::kPovaneJpg, embedded::kPovaneJpgSize}; }
Blob ZempaPicture() { return {embedded::kZempaJpg, embedded::kZempaJpgSize}; }
Blob SubMenuPicture() { return {embedded::kSubmenuJpg, embedded::kSubmenuJpgSize}; }

void ArrowMarker(int& width, int& height, std::vector<unsigned char>& rgb) {
  width = 10;
  height = 10;
  rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  // Rows 1 to 7 are white from column 4 to the triangle's edge, which reaches column 7 at row 4.
  for (int row = 1; row <= 7; ++row) {
    const int last = 7 - (row < 4 ? 4 - row : row - 4);
    for (int col = 4; col <= last; ++col)
      for (int k = 0; k < 3; ++k) rgb[(row * 10 + col) * 3 + k] = 255;
  }
}

// The icon file holds one image: a bitmap header, bottom-up BGR rows padded to four bytes,
// then the transparency mask, which is all opaque and so not needed here.
void IconPixels(int& width, int& height, std::vector<unsigned char>& rgb) {
  const unsigned char* file = embedded::kIconIco;
  const std::size_t size = embedded::kIconIcoSize;
  width = 0;
  height = 0;
  rgb.clear();
  constexpr std::size_t kDirectory = 6, kEntry = 16, kHeader = 40;
  if (size < kDirectory + kEntry) return;
  const std::size_t at = Le32(file + kDirectory + 12);
  if (at > size || size - at < kHeader) return;
  const unsigned char* header = file + at;
  const int w = static_cast<int>(Le32(header + 4));
  const int h = static_cast<int>(Le32(header + 8) / 2);  // colour rows and mask rows together
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  if (Le16(header + 14) != 24 || w <= 0 || w > 256 || h <= 0 || h > 256 ||
      size - at - kHeader < stride * h)
    return;
  width = w;
  height = h;
  rgb.resize(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = header + kHeader + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(static_cast<std::size_t>(y) * w + x) * 3 + k] = src[x * 3 + 2 - k];
  }
}

}  // namespace assets

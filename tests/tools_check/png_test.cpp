// The preview's PNG writer: checksums against their published check values, and a picture
// read back chunk by chunk and block by block.
#include "tools/Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<unsigned char>(s[at + 3]);
}

TEST(Png, ChecksumsMatchTheirCheckValues) {
  EXPECT_EQ(authoring::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(authoring::Crc32(""), 0u);
  EXPECT_EQ(authoring::Adler32("Wikipedia"), 0x11E60398u);
  EXPECT_EQ(authoring::Adler32(""), 1u);
}

// 200 x 120 pixels make 72120 bytes of rows, more than one stored block holds.
TEST(Png, APictureReadsBackByteForByte) {
  const int w = 200, h = 120;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7 + i / 600);
  const std::string png = authoring::EncodePng(w, h, rgb);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));

  std::string idat;
  std::vector<std::string> types;
  for (std::size_t at = 8; at < png.size();) {
    const std::uint32_t length = BigEndian(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    const std::string typed = png.substr(at + 4, 4 + length);
    EXPECT_EQ(BigEndian(png, at + 8 + length), authoring::Crc32(typed)) << typed.substr(0, 4);
    types.push_back(typed.substr(0, 4));
    if (types.back() == "IHDR") {
      EXPECT_EQ(BigEndian(typed, 4), static_cast<std::uint32_t>(w));
      EXPECT_EQ(BigEndian(typed, 8), static_cast<std::uint32_t>(h));
      EXPECT_EQ(typed.substr(12), std::string("\x08\x02\x00\x00\x00", 5));
    }
    if (types.back() == "IDAT") idat += typed.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  ASSERT_GE(idat.size(), 6u);
  EXPECT_EQ(idat.substr(0, 2), "\x78\x01");
  std::string raw;
  int blocks = 0;
  bool last = false;
  std::size_t at = 2;
  while (!last) {
    ASSERT_LE(at + 5, idat.size());
    last = (idat[at] & 1) != 0;
    EXPECT_EQ(idat[at] & 6, 0) << "stored blocks only";
    const unsigned len =
        static_cast<unsigned char>(idat[at + 1]) | (static_cast<unsigned char>(idat[at + 2]) << 8);
    const unsigned nlen =
        static_cast<unsigned char>(idat[at + 3]) | (static_cast<unsigned char>(idat[at + 4]) << 8);
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    raw += idat.substr(at + 5, len);
    at += 5 + len;
    ++blocks;
  }
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(BigEndian(idat, at), authoring::Adler32(raw));
  EXPECT_EQ(at + 4, idat.size());

  ASSERT_EQ(raw.size(), static_cast<std::size_t>(h) * (w * 3 + 1));
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * (w * 3 + 1);
    ASSERT_EQ(raw[row], '\0') << "row " << y << " has no filter";
    const std::size_t stride = static_cast<std::size_t>(w) * 3;
    ASSERT_EQ(raw.compare(row + 1, stride, reinterpret_cast<const char*>(rgb.data()) + y * stride, stride), 0)
        << "row " << y;
  }
}

}  // namespace

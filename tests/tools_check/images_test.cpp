// The tool's picture files: a PNG that libpng reads back byte for byte and that is compressed,
// and a JPEG that the menu's own loader reads back.
#include "tools/Images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>

#include "platform/Vcl.h"

namespace {

std::vector<unsigned char> TestCard(int w, int h) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(x < w / 2 ? 220 : 30);
      p[1] = static_cast<unsigned char>(y < h / 2 ? 30 : 160);
      p[2] = static_cast<unsigned char>((x + y) % 7 == 0 ? 255 : 40);
    }
  return rgb;
}

TEST(Images, APngReadsBackByteForByteAndIsCompressed) {
  const int w = 200, h = 120;
  const std::vector<unsigned char> rgb = TestCard(w, h);
  const std::string png = authoring::EncodePng(w, h, rgb);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_LT(png.size(), rgb.size() / 10);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(back, rgb);
}

TEST(Images, AJpegReadsBackThroughTheMenusLoader) {
  const int w = 64, h = 48;
  const std::vector<unsigned char> rgb = TestCard(w, h);
  const std::string jpeg = authoring::EncodeJpeg(w, h, rgb);
  vcl::TPicture picture;
  picture.LoadFromJpegData(jpeg.data(), jpeg.size());
  EXPECT_EQ(picture.Width(), w);
  EXPECT_EQ(picture.Height(), h);
  // The red quarter stays red (chroma is shared by neighbouring pixels, some of them blue).
  const std::size_t at = (static_cast<std::size_t>(h / 4) * w + w / 4) * 3;
  EXPECT_NEAR(picture.Pixels()[at], 220, 24);
  EXPECT_NEAR(picture.Pixels()[at + 1], 30, 24);
}

TEST(Images, ASizeThatDoesNotMatchThePixelsGivesNoFile) {
  EXPECT_EQ(authoring::EncodePng(2, 2, std::vector<unsigned char>(11)), "");
  EXPECT_EQ(authoring::EncodeJpeg(0, 2, {}), "");
}

}  // namespace

#include "assets/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Vcl.h"
#include "tests/support/SourcePaths.h"

namespace {

TEST(ArrowMarker, IsBlackWithTheWhiteTriangle) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  assets::ArrowMarker(w, h, rgb);
  ASSERT_EQ(w, 10);
  ASSERT_EQ(h, 10);
  ASSERT_EQ(rgb.size(), 300u);
  // Per row, the last white column; every white run starts at column 4.
  const std::set<std::pair<int, int>> white = [] {
    std::set<std::pair<int, int>> s;
    const int last[] = {-1, 4, 5, 6, 7, 6, 5, 4, -1, -1};
    for (int row = 0; row < 10; ++row)
      for (int col = 4; col <= last[row]; ++col) s.insert({row, col});
    return s;
  }();
  ASSERT_EQ(white.size(), 16u);
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) {
      const unsigned char expected = white.count({row, col}) ? 255 : 0;
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(rgb[(row * 10 + col) * 3 + k], expected) << "row " << row << " col " << col;
    }
}

// Mean brightness (0 to 255) of a window rectangle of a picture drawn at (ox, oy).
double Brightness(const vcl::TPicture& p, int ox, int oy, int left, int top, int right,
                  int bottom) {
  double sum = 0;
  int n = 0;
  for (int y = top - oy; y < bottom - oy; ++y)
    for (int x = left - ox; x < right - ox; ++x) {
      const unsigned char* px = &p.Pixels()[(static_cast<std::size_t>(y) * p.Width() + x) * 3];
      sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
      ++n;
    }
  return sum / n;
}

struct MainPicture {
  const char* name;
  assets::Blob (*blob)();
  int ox, oy;  // where the main window draws it
};

void PrintTo(const MainPicture& m, std::ostream* os) { *os << m.name; }

class BrandPicture : public testing::TestWithParam<MainPicture> {};

// The pictures lie under the window's fixed labels: each must decode to its size and keep the
// texts on it readable.
TEST_P(BrandPicture, DecodesAndCarriesTheLabels) {
  const MainPicture& m = GetParam();
  const assets::Blob blob = m.blob();
  EXPECT_LT(blob.size, 100u * 1024) << "the Windows program carries every picture";
  vcl::TPicture p;
  ASSERT_NO_THROW(p.LoadFromJpegData(blob.data, blob.size));
  ASSERT_EQ(p.Width(), 580);
  ASSERT_EQ(p.Height(), 420);

  // Grey bold titles, dark captions and the navy help line need light ground; the white version
  // line needs dark ground.
  EXPECT_GT(Brightness(p, m.ox, m.oy, 20, 14, 400, 64), 225) << "title";
  EXPECT_LT(Brightness(p, m.ox, m.oy, 24, 70, 300, 86), 110) << "version line";
  EXPECT_GT(Brightness(p, m.ox, m.oy, 26, 90, 271, 304), 215) << "entries";
  EXPECT_GT(Brightness(p, m.ox, m.oy, 304, 318, 570, 403), 250) << "help, contact, licence";
  EXPECT_GT(Brightness(p, m.ox, m.oy, 492, 406, 577, 418), 250) << "version number";
  // The close zone has no label: the picture draws a dark button with light lettering there.
  EXPECT_LT(Brightness(p, m.ox, m.oy, 504, 286, 576, 302), 150) << "close button";
}

INSTANTIATE_TEST_SUITE_P(Artwork, BrandPicture,
                         testing::Values(MainPicture{"Quarel", assets::QuarelPicture, 2, 2},
                                         MainPicture{"Meldor", assets::MeldorPicture, 0, 0},
                                         MainPicture{"Povane", assets::PovanePicture, 0, 0},
                                         MainPicture{"Zempa", assets::ZempaPicture, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubMenuPicture, DecodesAndCarriesTheEntries) {
  const assets::Blob blob = assets::SubMenuPicture();
  EXPECT_LT(blob.size, 100u * 1024);
  vcl::TPicture p;
  ASSERT_NO_THROW(p.LoadFromJpegData(blob.data, blob.size));
  ASSERT_EQ(p.Width(), 520);
  ASSERT_EQ(p.Height(), 380);
  EXPECT_GT(Brightness(p, 0, 0, 151, 100, 376, 292), 215) << "entries";
  EXPECT_GT(Brightness(p, 0, 0, 154, 302, 373, 322), 245) << "help line";
  EXPECT_LT(Brightness(p, 0, 0, 450, 305, 517, 319), 150) << "close button";
}

TEST(BrandPictures, LookDistinct) {
  const assets::Blob blobs[] = {assets::QuarelPicture(), assets::MeldorPicture(),
                                assets::PovanePicture(), assets::ZempaPicture()};
  std::vector<std::tuple<int, int, int>> bands;
  for (const assets::Blob& b : blobs) {
    vcl::TPicture p;
    p.LoadFromJpegData(b.data, b.size);
    // The colour of the version band, away from any lettering.
    const unsigned char* px = &p.Pixels()[(std::size_t{78} * 580 + 400) * 3];
    bands.emplace_back(px[0], px[1], px[2]);
  }
  for (std::size_t i = 0; i < bands.size(); ++i)
    for (std::size_t j = i + 1; j < bands.size(); ++j) {
      const auto [r1, g1, b1] = bands[i];
      const auto [r2, g2, b2] = bands[j];
      EXPECT_GT(std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2), 60)
          << "brands " << i << " and " << j;
    }
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d.at(at + i);
  return v;
}

// The Windows build takes assets/icon.ico as its icon resource; the X11 window gets the same
// pixels raw.
TEST(Icon, FileHoldsOne32By32ImageOf24BitsAndMatchesThePixels) {
  const std::vector<unsigned char> ico = ReadFile(std::string(testsupport::kSourceDir) + "/assets/icon.ico");
  ASSERT_EQ(ico.size(), 6u + 16 + 40 + 32 * 32 * 3 + 32 * 4);
  EXPECT_EQ(Le(ico, 0, 2), 0u);   // reserved
  EXPECT_EQ(Le(ico, 2, 2), 1u);   // an icon, not a cursor
  EXPECT_EQ(Le(ico, 4, 2), 1u);   // one image
  EXPECT_EQ(ico[6], 32);          // width
  EXPECT_EQ(ico[7], 32);          // height
  EXPECT_EQ(ico[8], 0);           // no palette
  EXPECT_EQ(Le(ico, 10, 2), 1u);  // planes
  EXPECT_EQ(Le(ico, 12, 2), 24u);
  EXPECT_EQ(Le(ico, 14, 4), ico.size() - 22);
  EXPECT_EQ(Le(ico, 18, 4), 22u);
  EXPECT_EQ(Le(ico, 22, 4), 40u);  // bitmap header
  EXPECT_EQ(Le(ico, 26, 4), 32u);
  EXPECT_EQ(Le(ico, 30, 4), 64u);  // colour and mask rows
  EXPECT_EQ(Le(ico, 36, 2), 24u);
  EXPECT_EQ(Le(ico, 38, 4), 0u);  // uncompressed
  for (std::size_t i = 62 + 32 * 32 * 3; i < ico.size(); ++i) ASSERT_EQ(ico[i], 0) << "opaque";

  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  assets::IconPixels(w, h, rgb);
  ASSERT_EQ(w, 32);
  ASSERT_EQ(h, 32);
  ASSERT_EQ(rgb.size(), 32u * 32 * 3);
  std::set<unsigned> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::size_t bgr = 62 + ((31 - y) * 32 + x) * 3;  // bottom-up rows
      const std::size_t at = (static_cast<std::size_t>(y) * 32 + x) * 3;
      ASSERT_EQ(rgb[at], ico[bgr + 2]) << x << "," << y;
      ASSERT_EQ(rgb[at + 1], ico[bgr + 1]) << x << "," << y;
      ASSERT_EQ(rgb[at + 2], ico[bgr]) << x << "," << y;
      colours.insert((rgb[at] << 16) | (rgb[at + 1] << 8) | rgb[at + 2]);
    }
  EXPECT_GT(colours.size(), 8u) << "a picture, not a plain tile";
}

}  // namespace

// Logical to device pixels: window sizes, zone borders that the pointer finds where they are
// drawn, line thickness, the resolution read from the display, and picture resampling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "mainmenu/MainLayout.h"
#include "platform/framework/Scale.h"

using namespace vcl;

namespace {

TEST(DeviceScale, WindowsAndLinesByFactor) {
  struct Case {
    double factor;
    int mainWidth, mainHeight;  // the main window, 584 x 422 logical
    int line;
    int font13;
  } cases[] = {
      {1.0, 584, 422, 1, 13},  {1.25, 730, 528, 1, 16}, {1.5, 876, 633, 2, 20},
      {1.75, 1022, 739, 2, 23}, {2.0, 1168, 844, 2, 26},
  };
  for (const Case& c : cases) {
    const DeviceScale s{c.factor};
    EXPECT_EQ(s.ToDevice(584), c.mainWidth) << c.factor;
    EXPECT_EQ(s.ToDevice(422), c.mainHeight) << c.factor;
    EXPECT_EQ(s.Line(), c.line) << c.factor;
    EXPECT_EQ(s.FontSize(13), c.font13) << c.factor;
    // Every device pixel belongs to exactly one logical pixel, negative places (a window left
    // of the primary screen) included, and the edges go back to themselves.
    for (int v = -40; v <= 40; ++v) {
      EXPECT_EQ(s.ToLogical(s.ToDevice(v)), v) << c.factor << " " << v;
      EXPECT_EQ(s.ToLogical(s.ToDevice(v + 1) - 1), v) << c.factor << " " << v;
    }
    // Touching rectangles still touch: a damaged device pixel repaints what covers it.
    const TRect d = s.ToDevice(TRect{10, 20, 11, 21});
    EXPECT_EQ(s.CoverOf(d).Left, 10);
    EXPECT_EQ(s.CoverOf(d).Right, 11);
    EXPECT_EQ(s.CoverOf({d.Left, d.Top, d.Right + 1, d.Bottom}).Right, 12);
  }
}

TEST(DeviceScale, ZoneBordersLieWhereTheyAreDrawn) {
  using mainmenu::Zone;
  std::vector<mainmenu::ZoneBox> zones = {mainmenu::ZoneBoxOf(Zone::Demo),
                                          mainmenu::ZoneBoxOf(Zone::Viewer),
                                          mainmenu::ZoneBoxOf(Zone::Close),
                                          mainmenu::ZoneBoxOf(Zone::Licence)};
  for (int slot = 1; slot <= 6; ++slot) zones.push_back(mainmenu::SlotBand("6", slot));
  for (double factor : {1.25, 1.5, 2.0}) {
    const DeviceScale s{factor};
    for (const mainmenu::ZoneBox& z : zones) {
      // A zone holds its bounds: the first device pixel of its first logical column is in it,
      // the device pixel before it is not; the same on the far side and in rows.
      const int firstX = s.ToDevice(z.Left), lastX = s.ToDevice(z.Right + 1) - 1;
      const int firstY = s.ToDevice(z.Top), lastY = s.ToDevice(z.Bottom + 1) - 1;
      const int midY = s.ToLogical(s.ToDevice(z.Middle().Y));
      const int midX = s.ToLogical(s.ToDevice(z.Middle().X));
      EXPECT_TRUE(z.Holds(s.ToLogical(firstX), midY)) << factor << " left " << z.Left;
      EXPECT_FALSE(z.Holds(s.ToLogical(firstX - 1), midY)) << factor << " left " << z.Left;
      EXPECT_TRUE(z.Holds(s.ToLogical(lastX), midY)) << factor << " right " << z.Right;
      EXPECT_FALSE(z.Holds(s.ToLogical(lastX + 1), midY)) << factor << " right " << z.Right;
      EXPECT_TRUE(z.Holds(midX, s.ToLogical(firstY))) << factor << " top " << z.Top;
      EXPECT_FALSE(z.Holds(midX, s.ToLogical(firstY - 1))) << factor << " top " << z.Top;
      EXPECT_TRUE(z.Holds(midX, s.ToLogical(lastY))) << factor << " bottom " << z.Bottom;
      EXPECT_FALSE(z.Holds(midX, s.ToLogical(lastY + 1))) << factor << " bottom " << z.Bottom;
    }
    if (factor == 2.0) {
      const mainmenu::ZoneBox close = mainmenu::ZoneBoxOf(Zone::Close);
      EXPECT_EQ(s.ToDevice(close.Left), 2 * close.Left);
    }
  }
}

TEST(DeviceScale, ResolutionOfTheDisplay) {
  struct Case {
    double dpi, factor;
  } cases[] = {{96, 1}, {120, 1.25}, {144, 1.5}, {168, 1.75}, {192, 2}, {0, 1}, {-96, 1},
               {5000, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const Case& c : cases) EXPECT_EQ(DeviceScale::FromDpi(c.dpi).Factor, c.factor) << c.dpi;
}

TEST(DeviceScale, PicturesResampleSmoothly) {
  // Two columns, black and white, one row.
  const std::vector<std::uint8_t> pair = {0, 0, 0, 255, 255, 255};
  const std::vector<std::uint8_t> wide = ResampleRgb(pair.data(), 2, 1, 4, 2);
  ASSERT_EQ(wide.size(), 4u * 2 * 3);
  // The outer columns keep their colours, the inner ones fall between them in order.
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[9], 255);
  EXPECT_GT(wide[3], 0);
  EXPECT_LT(wide[3], wide[6]);
  EXPECT_LT(wide[6], 255);
  EXPECT_EQ(std::vector<std::uint8_t>(wide.begin(), wide.begin() + 12),
            std::vector<std::uint8_t>(wide.begin() + 12, wide.end()));
  // Shrinking averages what a pixel covers; a plain colour stays exactly that colour.
  const std::vector<std::uint8_t> narrow = ResampleRgb(pair.data(), 2, 1, 1, 1);
  EXPECT_EQ(narrow, std::vector<std::uint8_t>(3, 128));
  const std::vector<std::uint8_t> plain(std::size_t{45}, 77);  // 5 x 3 pixels
  for (auto [w, h] : {std::pair{7, 4}, {8, 6}, {3, 2}, {10, 6}}) {
    EXPECT_EQ(ResampleRgb(plain.data(), 5, 3, w, h),
              std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3, 77)) << w << "x" << h;
  }
  EXPECT_TRUE(ResampleRgb(plain.data(), 5, 3, 0, 4).empty());
}

// The row-at-a-time enlarging is the same filter in fixed point: every row in order, each
// channel within one step of the resampled picture's, plain colours exact.
TEST(DeviceScale, EnlargingRowByRowFollowsTheResampling) {
  std::vector<std::uint8_t> noise(std::size_t{7} * 5 * 3);
  unsigned seed = 12345;
  for (std::uint8_t& v : noise) v = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  std::vector<std::uint8_t> plain(noise.size(), 77);
  for (auto [w, h] : {std::pair{7, 5}, {14, 10}, {10, 8}, {21, 6}, {8, 15}}) {
    for (const std::vector<std::uint8_t>* picture : {&noise, &plain}) {
      std::vector<std::uint8_t> rows;
      EnlargeRgbRows(picture->data(), 7, 5, w, h, [&, w = w](const std::uint8_t* row) {
        rows.insert(rows.end(), row, row + static_cast<std::size_t>(w) * 3);
      });
      const std::vector<std::uint8_t> whole = ResampleRgb(picture->data(), 7, 5, w, h);
      ASSERT_EQ(rows.size(), whole.size()) << w << "x" << h;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_LE(std::abs(rows[i] - whole[i]), 1) << w << "x" << h << " at " << i;
      }
      if (picture == &plain) {
        EXPECT_EQ(rows, whole);
      }
    }
  }
}

}  // namespace

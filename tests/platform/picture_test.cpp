// Pictures compiled into the program are decoded at their first use, not when a window loads
// them: what a window sees of them must not change by that.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/Assets.h"
#include "platform/Vcl.h"

using namespace vcl;

TEST(PictureResource, HasItsSizeAtOnceAndTheSamePixelsAsAnEagerLoad) {
  const assets::Blob blob = assets::MeldorPicture();
  TPicture eager;
  eager.LoadFromJpegData(blob.data, blob.size);
  TPicture lazy;
  lazy.LoadFromJpegResource(blob.data, blob.size);
  EXPECT_EQ(lazy.Width(), 580);
  EXPECT_EQ(lazy.Height(), 420);
  EXPECT_FALSE(lazy.Empty());
  const TPicture copy = lazy;  // copied before the first decode, as a form copies a design
  EXPECT_EQ(lazy.Pixels(), eager.Pixels());
  EXPECT_EQ(copy.Pixels(), eager.Pixels());

  lazy.Assign(2, 1, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(lazy.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6})) << "Assign replaces it";
}

TEST(PictureResource, RefusesABrokenHeaderAndShowsABrokenBodyBlackAtItsSize) {
  const assets::Blob blob = assets::ZempaPicture();
  const std::vector<unsigned char> header(blob.data, blob.data + 2);
  TPicture refused;
  EXPECT_THROW(refused.LoadFromJpegResource(header.data(), header.size()), EPictureError);
  EXPECT_TRUE(refused.Empty());

  // The header intact, the picture data cut off half way.
  const std::vector<unsigned char> cut(blob.data, blob.data + blob.size / 2);
  TPicture picture;
  ASSERT_NO_THROW(picture.LoadFromJpegResource(cut.data(), cut.size()));
  ASSERT_EQ(picture.Width(), 580);
  const std::vector<std::uint8_t>& pixels = picture.Pixels();
  ASSERT_EQ(pixels.size(), 580u * 420 * 3);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0; }));
}

// Pictures compiled into the program are decoded at their first use, not when a window loads
// them: what a window sees of them must not change by that.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// Decoded beside the program (the brand's picture at start-up), a picture is the same whatever
// its owner does meanwhile: asks for its pixels, copies it, loads or assigns another, or
// destroys it (the sanitizer build sees a write into a picture that is gone).
TEST(PictureResource, DecodedAsideItIsTheSameWhateverComesFirst) {
  const assets::Blob blob = assets::PovanePicture();
  TPicture eager;
  eager.LoadFromJpegData(blob.data, blob.size);
  const std::vector<std::uint8_t> other = {9, 8, 7};
  for (int first = 0; first < 5; ++first) {
    SCOPED_TRACE(first);
    auto picture = std::make_unique<TPicture>();
    picture->LoadFromJpegResource(blob.data, blob.size);
    picture->DecodeAside();
    picture->DecodeAside();  // once is enough
    EXPECT_EQ(picture->Width(), 580) << "the size is there at once";
    switch (first) {
      case 0:
        EXPECT_EQ(picture->Pixels(), eager.Pixels());
        break;
      case 1: {
        const TPicture copy = *picture;
        EXPECT_EQ(copy.Pixels(), eager.Pixels());
        TPicture lazy;
        lazy.LoadFromJpegResource(blob.data, blob.size);
        EXPECT_EQ(picture->PixelsAt(290, 210), lazy.PixelsAt(290, 210));
        break;
      }
      case 2:
        picture->Assign(1, 1, other);
        EXPECT_EQ(picture->Pixels(), other);
        break;
      case 3:
        picture->LoadFromJpegResource(assets::ZempaPicture().data, assets::ZempaPicture().size);
        EXPECT_NE(picture->Pixels(), eager.Pixels());
        break;
      default:
        break;
    }
    picture.reset();
  }

  TPicture assigned;
  assigned.Assign(1, 1, other);
  assigned.DecodeAside();  // nothing to decode
  EXPECT_EQ(assigned.Pixels(), other);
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

// At another size a compiled-in picture comes decoded at that size where the decoder's own
// scaling gives it exactly, else resampled; either way it is the same picture, only larger.
TEST(PictureResource, ComesAtTheSizeAskedCloseToItsOwnPixels) {
  const assets::Blob blob = assets::MeldorPicture();
  TPicture resource;
  resource.LoadFromJpegResource(blob.data, blob.size);
  TPicture decoded;
  decoded.LoadFromJpegData(blob.data, blob.size);  // no resource behind it: resampled
  const std::vector<std::uint8_t>& own = decoded.Pixels();
  for (auto [w, h] : {std::pair{1160, 840}, {870, 630}, {871, 631}, {725, 525}}) {
    for (const TPicture* p : {&resource, &decoded}) {
      const std::vector<std::uint8_t> big = p->PixelsAt(w, h);
      ASSERT_EQ(big.size(), static_cast<std::size_t>(w) * h * 3) << w;
      // Sampled at the middle of every 20th source pixel: on average within a few steps of it
      // (sharp edges of the artwork differ more where the sample falls between pixels).
      long sum = 0, count = 0;
      for (int y = 10; y < 420; y += 20) {
        for (int x = 10; x < 580; x += 20) {
          const int bx = (2 * x + 1) * w / 1160, by = (2 * y + 1) * h / 840;
          for (int c = 0; c < 3; ++c) {
            const long d = std::labs(
                long{big[(static_cast<std::size_t>(by) * w + bx) * 3 + c]} -
                long{own[(static_cast<std::size_t>(y) * 580 + x) * 3 + c]});
            sum += d;
            ++count;
          }
        }
      }
      EXPECT_LT(sum, 4 * count) << w << "x" << h << (p == &resource ? " decoded" : " resampled");
    }
  }
  EXPECT_EQ(resource.PixelsAt(580, 420), own);
}

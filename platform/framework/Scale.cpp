#include "platform/framework/Scale.h"

#include <algorithm>

namespace vcl {
namespace {

struct Tap {
  int first = 0;               // the first source pixel
  std::vector<float> weights;  // for it and the ones after it, summing to 1
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (ratio < 1) {
      // Enlarging: between the two source pixels whose centres enclose this one's.
      const double centre = (i + 0.5) * ratio - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      const auto right = static_cast<float>(centre - left);
      const int a = std::clamp(left, 0, from - 1);
      const int b = std::clamp(left + 1, 0, from - 1);
      t.first = a;
      t.weights = {1.0f - right};
      if (b != a) {
        t.weights.push_back(right);
      } else {
        t.weights[0] = 1.0f;
      }
    } else {
      // Shrinking: every source pixel this one covers, by how much of it is covered.
      const double begin = i * ratio;
      const double end = (i + 1) * ratio;
      t.first = static_cast<int>(std::floor(begin));
      const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int s = t.first; s <= last; ++s) {
        const double cover = std::min<double>(end, s + 1) - std::max<double>(begin, s);
        t.weights.push_back(static_cast<float>(cover / ratio));
      }
    }
  }
  return taps;
}

}  // namespace

std::vector<std::uint8_t> ResampleRgb(const std::uint8_t* rgb, int width, int height,
                                      int toWidth, int toHeight) {
  if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0) return {};
  const std::vector<Tap> across = Taps(width, toWidth);
  const std::vector<Tap> down = Taps(height, toHeight);
  // Rows resampled across first, kept with eight bits of fraction.
  std::vector<std::uint16_t> rows(static_cast<std::size_t>(toWidth) * height * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgb + static_cast<std::size_t>(y) * width * 3;
    std::uint16_t* dst = rows.data() + static_cast<std::size_t>(y) * toWidth * 3;
    for (int x = 0; x < toWidth; ++x) {
      const Tap& t = across[static_cast<std::size_t>(x)];
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
          sum += t.weights[k] * src[(static_cast<std::size_t>(t.first) + k) * 3 + c];
        }
        dst[x * 3 + c] = static_cast<std::uint16_t>(std::clamp(sum * 256.0f + 0.5f, 0.0f, 65535.0f));
      }
    }
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(toWidth) * toHeight * 3);
  const std::size_t stride = static_cast<std::size_t>(toWidth) * 3;
  for (int y = 0; y < toHeight; ++y) {
    const Tap& t = down[static_cast<std::size_t>(y)];
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < stride; ++i) {
      float sum = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        sum += t.weights[k] * rows[(static_cast<std::size_t>(t.first) + k) * stride + i];
      }
      dst[i] = static_cast<std::uint8_t>(std::clamp(sum / 256.0f + 0.5f, 0.0f, 255.0f));
    }
  }
  return out;
}

}  // namespace vcl

// The window logic works in logical pixels (96 to the inch); a back-end draws on a device that
// may have more of them. One DeviceScale maps between the two for a window.
//
// Edges map, not sizes: a rectangle's left and right edge each go to the device pixel edge
// nearest to them, so rectangles that touch at 100 % still touch, and a logical pixel covers
// one or two device pixels at 1.5. A device pixel maps back to the logical pixel that covers
// it, so a border between two zones lies at the same place for drawing and for the pointer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Vcl.h"

namespace vcl {

struct DeviceScale {
  double Factor = 1.0;

  bool Unscaled() const { return Factor == 1.0; }
  int ToDevice(int v) const { return static_cast<int>(std::floor(v * Factor + 0.5)); }
  TRect ToDevice(const TRect& r) const {
    return {ToDevice(r.Left), ToDevice(r.Top), ToDevice(r.Right), ToDevice(r.Bottom)};
  }
  int ToLogical(int d) const {
    int v = static_cast<int>(std::floor(d / Factor));
    while (ToDevice(v + 1) <= d) ++v;
    while (ToDevice(v) > d) --v;
    return v;
  }
  TPoint ToLogical(TPoint p) const { return {ToLogical(p.x), ToLogical(p.y)}; }
  // The logical rectangle that covers every device pixel of `d`.
  TRect CoverOf(const TRect& d) const {
    if (d.Empty()) return {};
    return {ToLogical(d.Left), ToLogical(d.Top), ToLogical(d.Right - 1) + 1,
            ToLogical(d.Bottom - 1) + 1};
  }
  // The thickness of a one-pixel line: whole device pixels, never thinner than one.
  int Line() const { return std::max(1, static_cast<int>(std::lround(Factor))); }
  // A font's pixel height on the device.
  int FontSize(int logical) const { return std::max(1, ToDevice(logical)); }
  // The logical width of a text that measures `logicalWidth` in the logical font and
  // `deviceWidth` in the device's: glyphs hinted at another size come out a little wider or
  // narrower than scaled, and a label sized to its text must hold the device's glyphs too.
  int TextWidth(int logicalWidth, int deviceWidth) const {
    if (Unscaled()) return logicalWidth;
    return std::max(logicalWidth, ToLogical(deviceWidth - 1) + 1);
  }

  // A factor from a resolution in dots per inch; anything unusable gives 1. The range keeps a
  // wrong setting from making windows of a pixel or larger than any screen.
  static DeviceScale FromDpi(double dpi) {
    if (!(dpi >= 24 && dpi <= 960)) return {};
    return {dpi / 96.0};
  }
};

// Resamples 24-bit RGB rows to another size: a tent filter for enlarging, the mean of the
// covered source pixels for shrinking, each pixel weighted by how much of it is covered.
std::vector<std::uint8_t> ResampleRgb(const std::uint8_t* rgb, int width, int height,
                                      int toWidth, int toHeight);

// What EnlargeRgbRows works with.
namespace enlarge {

// An enlarging tap in fixed point: the first source pixel and the second one's weight in
// 1/256 (the first has the rest).
struct FixedTap {
  int first = 0, second = 0;
  int weight = 0;
};

inline std::vector<FixedTap> FixedTaps(int from, int to) {
  std::vector<FixedTap> taps(static_cast<std::size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * ratio - 0.5;
    const int left = static_cast<int>(std::floor(centre));
    FixedTap& t = taps[static_cast<std::size_t>(i)];
    t.first = std::clamp(left, 0, from - 1);
    t.second = std::clamp(left + 1, 0, from - 1);
    t.weight = t.first == t.second ? 0 : static_cast<int>(std::lround((centre - left) * 256));
  }
  return taps;
}

// out[i] = (a[i] * wa + b[i] * wb + 1/2) / 65536: two rows of values times 256 blended down
// and rounded to bytes. In blocks of a fixed length, which the compiler turns into vector
// code; the rows never overlap.
inline void BlendRows(const std::uint16_t* __restrict a, const std::uint16_t* __restrict b, unsigned wa,
                      unsigned wb, std::uint8_t* __restrict out, std::size_t n) {
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (std::size_t k = 0; k < kBlock; ++k) {
      out[i + k] = static_cast<std::uint8_t>((a[i + k] * wa + b[i + k] * wb + 32768u) >> 16);
    }
  }
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb + 32768u) >> 16);
}

}  // namespace enlarge

// Enlarges 24-bit RGB rows (toWidth >= width, toHeight >= height) by the same tent filter, in
// fixed point, a row at a time: `row` gets each row of the result in order (toWidth * 3
// bytes, valid during the call), so that a caller converts it straight into its own pixel
// format and no copy of the whole enlarged picture is made. Here in the header, so that only
// a program that enlarges this way carries it (MinGW's linker keeps every function that has
// unwind tables, called or not).
inline void EnlargeRgbRows(const std::uint8_t* rgb, int width, int height, int toWidth, int toHeight,
                           const std::function<void(const std::uint8_t* row)>& row) {
  if (width <= 0 || height <= 0 || toWidth < width || toHeight < height) return;
  const std::vector<enlarge::FixedTap> across = enlarge::FixedTaps(width, toWidth);
  const std::vector<enlarge::FixedTap> down = enlarge::FixedTaps(height, toHeight);
  const std::size_t stride = static_cast<std::size_t>(toWidth) * 3;
  // Two source rows resampled across (values times 256), and which rows they are.
  std::vector<std::uint16_t> wide[2] = {std::vector<std::uint16_t>(stride), std::vector<std::uint16_t>(stride)};
  int held[2] = {-1, -1};
  const auto acrossRow = [&](int y, std::uint16_t* out) {
    const std::uint8_t* src = rgb + static_cast<std::size_t>(y) * width * 3;
    for (const enlarge::FixedTap& t : across) {
      const std::uint8_t* a = src + static_cast<std::size_t>(t.first) * 3;
      const std::uint8_t* b = src + static_cast<std::size_t>(t.second) * 3;
      const unsigned wb = static_cast<unsigned>(t.weight), wa = 256 - wb;
      out[0] = static_cast<std::uint16_t>(a[0] * wa + b[0] * wb);
      out[1] = static_cast<std::uint16_t>(a[1] * wa + b[1] * wb);
      out[2] = static_cast<std::uint16_t>(a[2] * wa + b[2] * wb);
      out += 3;
    }
  };
  const auto source = [&](int y) -> const std::uint16_t* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == y) return wide[k].data();
    // The row held longer ago is the one no later output row needs.
    const int k = held[0] < held[1] ? 0 : 1;
    acrossRow(y, wide[k].data());
    held[k] = y;
    return wide[k].data();
  };
  std::vector<std::uint8_t> out(stride);
  for (const enlarge::FixedTap& t : down) {
    const std::uint16_t* a = source(t.first);
    const std::uint16_t* b = source(t.second);
    enlarge::BlendRows(a, b, static_cast<unsigned>(256 - t.weight), static_cast<unsigned>(t.weight),
                       out.data(), stride);
    row(out.data());
  }
}

}  // namespace vcl

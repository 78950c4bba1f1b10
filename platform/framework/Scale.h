// The window logic works in logical pixels (96 to the inch); a back-end draws on a device that
// may have more of them. One DeviceScale maps between the two for a window.
//
// Edges map, not sizes: a rectangle's left and right edge each go to the device pixel edge
// nearest to them, so rectangles that touch at 100 % still touch, and a logical pixel covers
// one or two device pixels at 1.5. A device pixel maps back to the logical pixel that covers
// it, so a border between two zones lies at the same place for drawing and for the pointer.
#pragma once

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

// Enlarges 24-bit RGB rows (toWidth >= width, toHeight >= height) by the same tent filter, in
// fixed point, a row at a time: `row` gets each row of the result in order (toWidth * 3
// bytes, valid during the call), so that a caller converts it straight into its own pixel
// format and no copy of the whole enlarged picture is made.
void EnlargeRgbRows(const std::uint8_t* rgb, int width, int height, int toWidth, int toHeight,
                    const std::function<void(const std::uint8_t* row)>& row);

}  // namespace vcl

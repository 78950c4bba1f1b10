// The server's copies of the pictures: PicturePixmap, apart from the rest of the connection
// because its loops run over every pixel of the start-up picture and are compiled for speed.
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/x11/Connection.h"
#include "platform/x11/Owners.h"

namespace vcl::x11 {
namespace {

// One row of 24-bit RGB into the usual visual's 32-bit pixels, a byte to each channel and red
// the highest, on a little-endian machine: four bytes read at once, the fourth the next
// pixel's red, for all but the row's last pixel.
void UsualRow(const std::uint8_t* rgb, char* out, int width) {
  if (width <= 0) return;
  for (int x = 0; x + 1 < width; ++x, rgb += 3, out += 4) {
    std::uint32_t v;
    std::memcpy(&v, rgb, 4);
    // The four bytes reversed (which the compiler makes one instruction), the fourth dropped.
    const std::uint32_t reversed = v << 24 | (v & 0xFF00u) << 8 | ((v >> 8) & 0xFF00u) | v >> 24;
    const std::uint32_t pixel = reversed >> 8;
    std::memcpy(out, &pixel, 4);
  }
  const std::uint32_t last = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
  std::memcpy(out, &last, 4);
}

}  // namespace

Pixmap Connection::PicturePixmap(const TPicture& picture, int w, int h) {
  CachedPicture& cached = pictures_[&picture];
  if (cached.pixmap && cached.width == w && cached.height == h && cached.serial == picture.Serial()) {
    return cached.pixmap;
  }
  if (cached.pixmap) XFreePixmap(dpy_, cached.pixmap);
  cached = {};
  // Enlarged from the picture as decoded, a row at a time straight into the server's format:
  // a plain decode and the filter cost less than the decoder's own scaling. Made smaller by
  // the picture's own rules.
  const bool same = w == picture.Width() && h == picture.Height();
  const bool enlarge = !same && w >= picture.Width() && h >= picture.Height();
  std::vector<std::uint8_t> shrunk;
  if (!same && !enlarge) shrunk = picture.PixelsAt(w, h);

  UniquePixmap pixmap(dpy_, XCreatePixmap(dpy_, root_, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                          static_cast<unsigned>(depth_)));
  const UniqueGc gc(dpy_, XCreateGC(dpy_, pixmap.get(), 0, nullptr));
  // A table per channel gives the pixel values without a colour lookup per pixel, and a band of
  // rows at a time goes to the server from a buffer that stays in the cache: a second copy of
  // a whole background picture costs more in fresh memory than the conversion itself.
  unsigned long red[256], green[256], blue[256];
  for (unsigned v = 0; v < 256; ++v) {
    red[v] = ChannelBits(v, visual_->red_mask);
    green[v] = ChannelBits(v, visual_->green_mask);
    blue[v] = ChannelBits(v, visual_->blue_mask);
  }
  constexpr int kBandRows = 32;
  const int bandRows = std::min(h, kBandRows);
  const UniqueImage image(XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                                       static_cast<unsigned>(w), static_cast<unsigned>(bandRows), 32, 0));
  if (!image) throw std::bad_alloc();
  // The image frees its pixels with itself.
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * bandRows));
  if (!image->data) throw std::bad_alloc();
  const bool direct = image->bits_per_pixel == 32 &&
                      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  const bool usual = direct && std::endian::native == std::endian::little && visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 &&
                     visual_->blue_mask == 0xFF;
  int top = 0, filled = 0;
  const auto flush = [&] {
    if (filled == 0) return;
    XPutImage(dpy_, pixmap.get(), gc.get(), image.get(), 0, 0, 0, top, static_cast<unsigned>(w),
              static_cast<unsigned>(filled));
    top += filled;
    filled = 0;
  };
  const auto convert = [&](const std::uint8_t* rgb) {
    char* row = image->data + static_cast<std::size_t>(filled) * image->bytes_per_line;
    if (usual) {
      UsualRow(rgb, row, w);
    } else if (direct) {
      for (int x = 0; x < w; ++x, rgb += 3, row += 4) {
        const auto pixel = static_cast<std::uint32_t>(red[rgb[0]] | green[rgb[1]] | blue[rgb[2]]);
        std::memcpy(row, &pixel, 4);
      }
    } else {
      for (int x = 0; x < w; ++x, rgb += 3) XPutPixel(image.get(), x, filled, red[rgb[0]] | green[rgb[1]] | blue[rgb[2]]);
    }
    if (++filled == bandRows) flush();
  };
  if (enlarge) {
    EnlargeRgbRows(picture.Pixels().data(), picture.Width(), picture.Height(), w, h, convert);
  } else {
    const std::uint8_t* rgb = same ? picture.Pixels().data() : shrunk.data();
    for (int y = 0; y < h; ++y) convert(rgb + static_cast<std::size_t>(y) * w * 3);
  }
  flush();
  cached = {w, h, picture.Serial(), pixmap.release()};
  return cached.pixmap;
}

}  // namespace vcl::x11

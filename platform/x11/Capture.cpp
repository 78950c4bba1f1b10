#include "platform/Capture.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <memory>

#include "platform/x11/Connection.h"
#include "platform/x11/Draw.h"
#include "platform/x11/Owners.h"

namespace platform {
namespace {

unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

bool CaptureWindow(vcl::TForm& form, int& width, int& height, std::vector<unsigned char>& rgb) {
  if (form.ClientWidth() <= 0 || form.ClientHeight() <= 0) return false;
  auto x = vcl::x11::Connection::Get();
  const vcl::DeviceScale scale = x->Scale();
  width = scale.ToDevice(form.ClientWidth());
  height = scale.ToDevice(form.ClientHeight());
  Display* dpy = x->Dpy();
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);

  const vcl::x11::UniquePixmap pixmap(dpy, XCreatePixmap(dpy, x->Root(), w, h, static_cast<unsigned>(x->Depth())));
  x->AwaitFontSetUp();
  std::unique_ptr<XftDraw, decltype(&XftDrawDestroy)> draw(
      XftDrawCreate(dpy, pixmap.get(), x->Vis(), x->Colors()), &XftDrawDestroy);
  if (!draw) return false;
  XGCValues values{};
  values.graphics_exposures = False;
  const vcl::x11::UniqueGc gc(dpy, XCreateGC(dpy, pixmap.get(), GCGraphicsExposures, &values));

  const vcl::TRect all{0, 0, width, height};
  vcl::x11::BufferCanvas canvas(*x, pixmap.get(), draw.get(), gc.get(), all, scale);
  form.Paint(canvas, scale.CoverOf(all));

  const vcl::x11::UniqueImage image(XGetImage(dpy, pixmap.get(), 0, 0, w, h, AllPlanes, ZPixmap));
  if (!image) return false;
  const Visual* visual = x->Vis();
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  unsigned char* out = rgb.data();
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const unsigned long pixel = XGetPixel(image.get(), col, row);
      *out++ = Channel(pixel, visual->red_mask);
      *out++ = Channel(pixel, visual->green_mask);
      *out++ = Channel(pixel, visual->blue_mask);
    }
  }
  return true;
}

}  // namespace platform

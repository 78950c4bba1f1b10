#include "platform/Capture.h"
#include "platform/win32/Draw.h"
#include "platform/windows/Win32.h"

namespace platform {

bool CaptureWindow(vcl::TForm& form, int& width, int& height, std::vector<unsigned char>& rgb) {
  if (form.ClientWidth() <= 0 || form.ClientHeight() <= 0) return false;
  const vcl::DeviceScale scale = win32::ScaleOf(nullptr);
  width = scale.ToDevice(form.ClientWidth());
  height = scale.ToDevice(form.ClientHeight());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  win32::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  if (!dc) return false;
  void* bits = nullptr;
  win32::UniqueBitmap bitmap(
      ::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  {
    win32::SelectedObject selected(dc.get(), bitmap.get());
    const vcl::TRect all{0, 0, width, height};
    win32::GdiCanvas canvas(dc.get(), all, scale);
    form.Paint(canvas, scale.CoverOf(all));
    ::GdiFlush();
  }
  // DIB rows are padded to whole 32-bit words and hold blue, green, red.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const auto* source = static_cast<const unsigned char*>(bits);
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  unsigned char* out = rgb.data();
  for (int row = 0; row < height; ++row) {
    const unsigned char* p = source + stride * static_cast<std::size_t>(row);
    for (int col = 0; col < width; ++col, p += 3) {
      *out++ = p[2];
      *out++ = p[1];
      *out++ = p[0];
    }
  }
  return true;
}

}  // namespace platform

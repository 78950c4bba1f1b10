// Drawing and text for the Win32 back-end: a Canvas on a GDI device context, the fonts of the
// labels and the colours of the framework.
#pragma once

#include "platform/Backend.h"
#include "platform/windows/Win32.h"

namespace win32 {

// A plain colour as it stands; a system colour as the running system has it.
COLORREF ColorRef(vcl::TColor color);

// The font for a framework font, made on first use and kept for the rest of the run.
HFONT FontFor(const vcl::TFont& font);

// The scale of a window: its monitor's resolution where the system tells it per window
// (Windows 10 1607 and later, looked up at run time so the program still loads on older
// systems), else the screen's; the program's own choice (Screen.SetScaleFactor) before both.
// With no window, the screen's.
vcl::DeviceScale ScaleOf(HWND window);

// Draws on `dc` in the form's logical client coordinates; `area` is the part being repainted,
// in device pixels.
class GdiCanvas : public vcl::Canvas {
 public:
  GdiCanvas(HDC dc, const vcl::TRect& area, vcl::DeviceScale scale = {})
      : vcl::Canvas(scale), dc_(dc), area_(area) {}
  void DrawPicture(const vcl::TPicture& logical, int lx, int ly,
                   const vcl::TRect& logicalClip) override;
  void WriteText(const std::string& text, const vcl::TFont& font, const vcl::TRect& r,
                const vcl::TextFlags& flags) override;

 protected:
  void FillDevice(const vcl::TRect& r, vcl::TColor color) override;

 private:
  void WriteScaled(const std::string& text, const vcl::TFont& font, const vcl::TRect& r,
                   const vcl::TextFlags& flags);

  HDC dc_;
  vcl::TRect area_;
};

// An icon made from a picture's pixels; null for an empty picture.
UniqueIcon IconFrom(const vcl::TPicture& picture);

}  // namespace win32

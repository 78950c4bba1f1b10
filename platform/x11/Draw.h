// Drawing and text on X11: a form's canvas over its back buffer. Xft takes UTF-8, so the
// program's Windows-1252 texts are converted here (platform/Codepage.h).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <string>

#include "platform/Backend.h"
#include "platform/x11/Connection.h"

namespace vcl::x11 {

// Draws into `target` (a window's back buffer), clipped to `area` (device pixels).
class BufferCanvas : public Canvas {
 public:
  BufferCanvas(Connection& x, Drawable target, XftDraw* draw, GC gc, const TRect& area,
               DeviceScale scale)
      : Canvas(scale), x_(x), target_(target), draw_(draw), gc_(gc), area_(area) {}

  void DrawPicture(const TPicture& picture, int x, int y, const TRect& clip) override;
  void WriteText(const std::string& text, const TFont& font, const TRect& logical,
                const TextFlags& flags) override;

 protected:
  void FillDevice(const TRect& r, TColor color) override;

 private:
  Connection& x_;
  Drawable target_;
  XftDraw* draw_;
  GC gc_;
  TRect area_;
};

}  // namespace vcl::x11

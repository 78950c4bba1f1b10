#include "platform/x11/Draw.h"

#include <algorithm>
#include <climits>

#include "platform/Codepage.h"
#include "platform/framework/TextLayout.h"
#include "platform/x11/Owners.h"

namespace vcl::x11 {
namespace {

// The layout numbers assume 16-pixel lines for the 13-pixel fonts; every size keeps that
// proportion of leading.
int LineHeight(const TFont& font) { return std::max(1, font.Size) + 3; }

text::WidthOf WidthIn(Display* dpy, XftFont* font) {
  return [dpy, font](std::string_view s) {
    if (s.empty()) return 0;
    const std::string utf8 = platform::Utf8FromAnsi(s);
    XGlyphInfo extents;
    XftTextExtentsUtf8(dpy, font, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &extents);
    return static_cast<int>(extents.xOff);
  };
}

}  // namespace

void BufferCanvas::FillDevice(const TRect& r, TColor color) {
  const TRect f = r.Intersect(area_);
  if (f.Empty()) return;
  XSetForeground(x_.Dpy(), gc_, x_.Pixel(color));
  XFillRectangle(x_.Dpy(), target_, gc_, f.Left, f.Top, static_cast<unsigned>(f.Width()),
                 static_cast<unsigned>(f.Height()));
}

void BufferCanvas::DrawPicture(const TPicture& picture, int x, int y, const TRect& clip) {
  if (picture.Empty()) return;
  const DeviceScale& scale = Scale();
  const TRect placed = scale.ToDevice(TRect{x, y, x + picture.Width(), y + picture.Height()});
  const TRect dst = placed.Intersect(scale.ToDevice(clip)).Intersect(area_);
  if (dst.Empty()) return;
  XCopyArea(x_.Dpy(), x_.PicturePixmap(picture, placed.Width(), placed.Height()), target_, gc_,
            dst.Left - placed.Left, dst.Top - placed.Top, static_cast<unsigned>(dst.Width()),
            static_cast<unsigned>(dst.Height()), dst.Left, dst.Top);
}

void BufferCanvas::WriteText(const std::string& text, const TFont& font, const TRect& logical,
                            const TextFlags& flags) {
  const DeviceScale& scale = Scale();
  const TRect r = scale.ToDevice(logical);
  const TRect clip = r.Intersect(area_);
  if (clip.Empty() || text.empty()) return;
  Display* dpy = x_.Dpy();
  // Lines break by the logical widths, so a text wraps where it wraps unscaled.
  const std::vector<text::Line> lines =
      text::Layout(text, logical.Width(), flags, WidthIn(dpy, x_.Font(font)));
  TFont deviceFont = font;
  deviceFont.Size = scale.FontSize(font.Size);
  XftFont* f = x_.Font(deviceFont);
  const text::WidthOf widthOf = WidthIn(dpy, f);
  const int lineHeight = scale.ToDevice(LineHeight(font));

  int top = r.Top;
  if (flags.Layout == TTextLayout::tlCenter) {
    top += (r.Height() - static_cast<int>(lines.size()) * lineHeight) / 2;
  }
  // The glyph box sits in the middle of the line; the underline is the row below the baseline.
  const int baseline = (lineHeight - (f->ascent + f->descent)) / 2 + f->ascent;
  const int underlineGap = scale.Line();
  const auto underlineHeight = static_cast<unsigned>(scale.Line());

  const TColor c = ResolveColor(font.Color);
  const XRenderColor rc{static_cast<unsigned short>((c & 0xFF) * 257),
                        static_cast<unsigned short>(((c >> 8) & 0xFF) * 257),
                        static_cast<unsigned short>(((c >> 16) & 0xFF) * 257), 0xFFFF};
  const XftColorOwner owner(dpy, x_.Vis(), x_.Colors(), rc);
  const XftColor* color = owner.get();
  if (!color) return;
  XRectangle clipRect{static_cast<short>(clip.Left), static_cast<short>(clip.Top),
                      static_cast<unsigned short>(clip.Width()),
                      static_cast<unsigned short>(clip.Height())};
  XftDrawSetClipRectangles(draw_, 0, 0, &clipRect, 1);

  for (const text::Line& line : lines) {
    const int width = widthOf(line.Text);
    int left = r.Left;
    if (flags.Alignment == TAlignment::taRightJustify) left = r.Right - width;
    if (flags.Alignment == TAlignment::taCenter) left = r.Left + (r.Width() - width) / 2;
    const std::string utf8 = platform::Utf8FromAnsi(line.Text);
    XftDrawStringUtf8(draw_, color, f, left, top + baseline,
                      reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
    const int underlineY = top + baseline + underlineGap;
    if (font.Underline) {
      XftDrawRect(draw_, color, left, underlineY, static_cast<unsigned>(width), underlineHeight);
    } else if (line.Underline >= 0) {
      const std::string_view s(line.Text);
      const int from = widthOf(s.substr(0, static_cast<std::size_t>(line.Underline)));
      const int w = widthOf(s.substr(static_cast<std::size_t>(line.Underline), 1));
      XftDrawRect(draw_, color, left + from, underlineY, static_cast<unsigned>(w),
                  underlineHeight);
    }
    top += lineHeight;
  }

  XftDrawSetClip(draw_, nullptr);
}

}  // namespace vcl::x11

namespace vcl::backend {

TextSize MeasureText(const std::string& text, const TFont& font, int width,
                     const TextFlags& flags) {
  auto x = x11::Connection::Get();
  const text::WidthOf logical = x11::WidthIn(x->Dpy(), x->Font(font));
  TextSize size = text::Measure(text, width, flags, x11::LineHeight(font), logical);
  const DeviceScale scale = x->Scale();
  if (!scale.Unscaled() && flags.WordWrap == false) {
    TFont deviceFont = font;
    deviceFont.Size = scale.FontSize(font.Size);
    const TextSize device = text::Measure(text, INT_MAX, flags, 1,
                                          x11::WidthIn(x->Dpy(), x->Font(deviceFont)));
    size.Width = scale.TextWidth(size.Width, device.Width);
  }
  return size;
}

}  // namespace vcl::backend

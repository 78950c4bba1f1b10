#include "platform/x11/Draw.h"

#include <algorithm>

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

void BufferCanvas::FillRect(const TRect& r, TColor color) {
  const TRect f = r.Intersect(area_);
  if (f.Empty()) return;
  XSetForeground(x_.Dpy(), gc_, x_.Pixel(color));
  XFillRectangle(x_.Dpy(), target_, gc_, f.Left, f.Top, static_cast<unsigned>(f.Width()),
                 static_cast<unsigned>(f.Height()));
}

void BufferCanvas::DrawPicture(const TPicture& picture, int x, int y, const TRect& clip) {
  if (picture.Empty()) return;
  const TRect placed{x, y, x + picture.Width(), y + picture.Height()};
  const TRect dst = placed.Intersect(clip).Intersect(area_);
  if (dst.Empty()) return;
  XCopyArea(x_.Dpy(), x_.PicturePixmap(picture), target_, gc_, dst.Left - x, dst.Top - y,
            static_cast<unsigned>(dst.Width()), static_cast<unsigned>(dst.Height()), dst.Left,
            dst.Top);
}

void BufferCanvas::WriteText(const std::string& text, const TFont& font, const TRect& r,
                            const TextFlags& flags) {
  const TRect clip = r.Intersect(area_);
  if (clip.Empty() || text.empty()) return;
  Display* dpy = x_.Dpy();
  XftFont* f = x_.Font(font);
  const text::WidthOf widthOf = WidthIn(dpy, f);
  const std::vector<text::Line> lines = text::Layout(text, r.Width(), flags, widthOf);
  const int lineHeight = LineHeight(font);

  int top = r.Top;
  if (flags.Layout == TTextLayout::tlCenter) {
    top += (r.Height() - static_cast<int>(lines.size()) * lineHeight) / 2;
  }
  // The glyph box sits in the middle of the line; the underline is the row below the baseline.
  const int baseline = (lineHeight - (f->ascent + f->descent)) / 2 + f->ascent;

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
    const int underlineY = top + baseline + 1;
    if (font.Underline) {
      XftDrawRect(draw_, color, left, underlineY, static_cast<unsigned>(width), 1);
    } else if (line.Underline >= 0) {
      const std::string_view s(line.Text);
      const int from = widthOf(s.substr(0, static_cast<std::size_t>(line.Underline)));
      const int w = widthOf(s.substr(static_cast<std::size_t>(line.Underline), 1));
      XftDrawRect(draw_, color, left + from, underlineY, static_cast<unsigned>(w), 1);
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
  return text::Measure(text, width, flags, x11::LineHeight(font),
                       x11::WidthIn(x->Dpy(), x->Font(font)));
}

}  // namespace vcl::backend

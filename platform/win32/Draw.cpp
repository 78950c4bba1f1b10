#include "platform/win32/Draw.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace win32 {
namespace {

RECT ToRect(const vcl::TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

UINT FormatOf(const vcl::TextFlags& flags) {
  UINT format = DT_TOP;
  if (flags.WordWrap) format |= DT_WORDBREAK;
  if (!flags.ShowAccelChar) format |= DT_NOPREFIX;
  switch (flags.Alignment) {
    case vcl::TAlignment::taCenter: format |= DT_CENTER; break;
    case vcl::TAlignment::taRightJustify: format |= DT_RIGHT; break;
    case vcl::TAlignment::taLeftJustify: format |= DT_LEFT; break;
  }
  return format;
}

// The device context that text is measured on: compatible with the screen, kept for the run.
HDC MeasureDc() {
  static UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  return dc.get();
}

// Pixels of `picture` inside `part` (picture coordinates) as a top-down 24-bit DIB.
std::vector<std::uint8_t> BgrRows(const vcl::TPicture& picture, const vcl::TRect& part,
                                  BITMAPINFO& info) {
  const int w = part.Width();
  const int h = part.Height();
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> bits(stride * h);
  const auto& rgb = picture.Pixels();
  const std::size_t srcStride = static_cast<std::size_t>(picture.Width()) * 3;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* src = rgb.data() + (part.Top + row) * srcStride + part.Left * 3;
    std::uint8_t* dst = bits.data() + row * stride;
    for (int col = 0; col < w; ++col, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return bits;
}

}  // namespace

COLORREF ColorRef(vcl::TColor color) {
  if (vcl::IsSystemColor(color)) return ::GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0x00FFFFFF);
}

HFONT FontFor(const vcl::TFont& font) {
  using Key = std::tuple<std::string, int, bool, bool>;
  static std::map<Key, UniqueFont> fonts;
  Key key{font.Name, font.Size, font.Bold, font.Underline};
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    HFONT f = ::CreateFontA(-font.Size, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                            font.Underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            font.Name.c_str());
    it = fonts.emplace(key, UniqueFont(f)).first;
  }
  return it->second ? it->second.get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void GdiCanvas::FillDevice(const vcl::TRect& r, vcl::TColor color) {
  vcl::TRect part = r.Intersect(area_);
  if (part.Empty()) return;
  RECT rc = ToRect(part);
  ::SetDCBrushColor(dc_, ColorRef(color));
  ::FillRect(dc_, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// Only the part inside the clip and the repainted area is converted and copied; the picture
// may change between paints, so nothing of it is kept.
void GdiCanvas::DrawPicture(const vcl::TPicture& picture, int x, int y, const vcl::TRect& clip) {
  if (picture.Empty()) return;
  const vcl::TRect placed{x, y, x + picture.Width(), y + picture.Height()};
  vcl::TRect target = placed.Intersect(clip).Intersect(area_);
  if (target.Empty()) return;
  vcl::TRect part{target.Left - x, target.Top - y, target.Right - x, target.Bottom - y};
  BITMAPINFO info;
  std::vector<std::uint8_t> bits = BgrRows(picture, part, info);
  ::StretchDIBits(dc_, target.Left, target.Top, part.Width(), part.Height(), 0, 0, part.Width(),
                  part.Height(), bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiCanvas::WriteText(const std::string& text, const vcl::TFont& font, const vcl::TRect& r,
                         const vcl::TextFlags& flags) {
  if (text.empty() || r.Intersect(area_).Empty()) return;
  SelectedObject selected(dc_, FontFor(font));
  ::SetTextColor(dc_, ColorRef(font.Color));
  ::SetBkMode(dc_, TRANSPARENT);
  const UINT format = FormatOf(flags);
  const int length = static_cast<int>(text.size());
  RECT rc = ToRect(r);
  if (flags.Layout == vcl::TTextLayout::tlCenter) {
    RECT calc = rc;
    ::DrawTextA(dc_, text.data(), length, &calc, format | DT_CALCRECT);
    const int spare = r.Height() - (calc.bottom - calc.top);
    if (spare > 0) rc.top += spare / 2;
  }
  ::DrawTextA(dc_, text.data(), length, &rc, format);
}

UniqueIcon IconFrom(const vcl::TPicture& picture) {
  if (picture.Empty()) return UniqueIcon();
  const int w = picture.Width();
  const int h = picture.Height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color || !bits) return UniqueIcon();
  auto* out = static_cast<std::uint8_t*>(bits);
  const auto& rgb = picture.Pixels();
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    out[i * 4 + 0] = rgb[i * 3 + 2];
    out[i * 4 + 1] = rgb[i * 3 + 1];
    out[i * 4 + 2] = rgb[i * 3 + 0];
    out[i * 4 + 3] = 255;
  }
  // An all-zero mask: every pixel opaque.
  std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((w + 15) / 16 * 2) * h, 0);
  UniqueBitmap mask(::CreateBitmap(w, h, 1, 1, maskBits.data()));
  if (!mask) return UniqueIcon();
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = color.get();
  icon.hbmMask = mask.get();
  return UniqueIcon(::CreateIconIndirect(&icon));
}

}  // namespace win32

namespace vcl::backend {

// An empty text measures as one blank, so that an empty label keeps the height of a line.
TextSize MeasureText(const std::string& text, const TFont& font, int width, const TextFlags& flags) {
  static const std::string blank(" ");
  const std::string& measured = text.empty() ? blank : text;
  HDC dc = win32::MeasureDc();
  win32::SelectedObject selected(dc, win32::FontFor(font));
  RECT rc{0, 0, flags.WordWrap ? std::max(width, 0) : 0, 0};
  ::DrawTextA(dc, measured.data(), static_cast<int>(measured.size()), &rc,
              win32::FormatOf(flags) | DT_CALCRECT);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace vcl::backend

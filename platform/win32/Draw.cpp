#include "platform/win32/Draw.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/framework/TextLayout.h"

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

vcl::DeviceScale ScaleOf(HWND window) {
  if (const double chosen = vcl::Screen.ScaleFactor(); chosen > 0) return {chosen};
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (window && dpiForWindow) {
    if (const UINT dpi = dpiForWindow(window); dpi != 0) return vcl::DeviceScale::FromDpi(dpi);
  }
  WindowDc screen(nullptr);
  return vcl::DeviceScale::FromDpi(screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 96);
}

namespace {

// The last picture drawn at a size other than its own, resampled once for the paints that
// follow (a hover repaints parts of the same background many times).
struct Resampled {
  const vcl::TPicture* picture = nullptr;
  int width = 0, height = 0;
  std::uint64_t serial = 0;
  vcl::TPicture scaled;
};

const vcl::TPicture& AtSize(const vcl::TPicture& picture, int width, int height) {
  if (width == picture.Width() && height == picture.Height()) return picture;
  static std::map<const vcl::TPicture*, Resampled> cache;
  Resampled& r = cache[&picture];
  if (r.picture != &picture || r.width != width || r.height != height || r.serial != picture.Serial()) {
    r.picture = &picture;
    r.width = width;
    r.height = height;
    r.serial = picture.Serial();
    r.scaled.Assign(width, height, picture.PixelsAt(width, height));
  }
  return r.scaled;
}

}  // namespace

// Only the part inside the clip and the repainted area is converted and copied.
void GdiCanvas::DrawPicture(const vcl::TPicture& logical, int lx, int ly,
                            const vcl::TRect& logicalClip) {
  if (logical.Empty()) return;
  const vcl::DeviceScale& scale = Scale();
  const vcl::TRect placed =
      scale.ToDevice(vcl::TRect{lx, ly, lx + logical.Width(), ly + logical.Height()});
  if (placed.Empty()) return;
  const vcl::TPicture& picture = AtSize(logical, placed.Width(), placed.Height());
  const int x = placed.Left, y = placed.Top;
  vcl::TRect target = placed.Intersect(scale.ToDevice(logicalClip)).Intersect(area_);
  if (target.Empty()) return;
  vcl::TRect part{target.Left - x, target.Top - y, target.Right - x, target.Bottom - y};
  BITMAPINFO info;
  std::vector<std::uint8_t> bits = BgrRows(picture, part, info);
  ::StretchDIBits(dc_, target.Left, target.Top, part.Width(), part.Height(), 0, 0, part.Width(),
                  part.Height(), bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiCanvas::WriteText(const std::string& text, const vcl::TFont& font, const vcl::TRect& r,
                         const vcl::TextFlags& flags) {
  if (!Scale().Unscaled()) {
    WriteScaled(text, font, r, flags);
    return;
  }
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

// Lines break by the widths of the logical font, so a text wraps where it wraps unscaled; each
// line is drawn in the font made at the device's size.
void GdiCanvas::WriteScaled(const std::string& text, const vcl::TFont& font,
                            const vcl::TRect& logical, const vcl::TextFlags& flags) {
  const vcl::DeviceScale& scale = Scale();
  const vcl::TRect r = scale.ToDevice(logical);
  const vcl::TRect clip = r.Intersect(area_);
  if (text.empty() || clip.Empty()) return;
  const auto widthIn = [](HDC dc) {
    return [dc](std::string_view s) {
      SIZE size{};
      if (!s.empty()) ::GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
      return static_cast<int>(size.cx);
    };
  };
  HDC measure = MeasureDc();
  int logicalLineHeight = font.Size + 3;
  int logicalAscent = font.Size;
  std::vector<vcl::text::Line> lines;
  {
    SelectedObject selected(measure, FontFor(font));
    TEXTMETRICA tm{};
    if (::GetTextMetricsA(measure, &tm)) {
      logicalLineHeight = tm.tmHeight;
      logicalAscent = tm.tmAscent;
    }
    lines = vcl::text::Layout(text, logical.Width(), flags, widthIn(measure));
  }
  vcl::TFont deviceFont = font;
  deviceFont.Size = scale.FontSize(font.Size);
  SelectedObject selected(dc_, FontFor(deviceFont));
  ::SetTextColor(dc_, ColorRef(font.Color));
  ::SetBkMode(dc_, TRANSPARENT);
  // On the scaled baseline: the device font's cell may be a pixel taller than the scaled
  // cell, and its descenders must not fall below the line.
  ::SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  const auto widthOf = widthIn(dc_);
  const int count = static_cast<int>(lines.size());
  int top = logical.Top;
  if (flags.Layout == vcl::TTextLayout::tlCenter) {
    const int spare = logical.Height() - count * logicalLineHeight;
    if (spare > 0) top += spare / 2;
  }
  const int saved = ::SaveDC(dc_);
  ::IntersectClipRect(dc_, clip.Left, clip.Top, clip.Right, clip.Bottom);
  const int thickness = scale.Line();
  for (int i = 0; i < count; ++i) {
    const vcl::text::Line& line = lines[static_cast<std::size_t>(i)];
    const int y = scale.ToDevice(top + i * logicalLineHeight + logicalAscent);
    const int width = widthOf(line.Text);
    int left = r.Left;
    if (flags.Alignment == vcl::TAlignment::taRightJustify) left = r.Right - width;
    if (flags.Alignment == vcl::TAlignment::taCenter) left = r.Left + (r.Width() - width) / 2;
    ::TextOutA(dc_, left, y, line.Text.data(), static_cast<int>(line.Text.size()));
    if (line.Underline >= 0 && !font.Underline) {
      const std::string_view s(line.Text);
      const int from = widthOf(s.substr(0, static_cast<std::size_t>(line.Underline)));
      const int w = widthOf(s.substr(static_cast<std::size_t>(line.Underline), 1));
      RECT under{left + from, y + thickness, left + from + w, y + 2 * thickness};
      ::SetDCBrushColor(dc_, ColorRef(font.Color));
      ::FillRect(dc_, &under, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }
  }
  ::RestoreDC(dc_, saved);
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
  TextSize size{rc.right - rc.left, rc.bottom - rc.top};
  const DeviceScale scale = win32::ScaleOf(nullptr);
  if (!scale.Unscaled() && !flags.WordWrap) {
    TFont deviceFont = font;
    deviceFont.Size = scale.FontSize(font.Size);
    win32::SelectedObject device(dc, win32::FontFor(deviceFont));
    RECT d{0, 0, 0, 0};
    ::DrawTextA(dc, measured.data(), static_cast<int>(measured.size()), &d,
                win32::FormatOf(flags) | DT_CALCRECT);
    size.Width = scale.TextWidth(size.Width, static_cast<int>(d.right - d.left));
  }
  return size;
}

}  // namespace vcl::backend

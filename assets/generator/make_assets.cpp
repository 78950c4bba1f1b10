// Draws the program's artwork: the four brand backgrounds of the main window, the sub-menu
// background and the application icon. Run by hand when the artwork changes (assets/README.md
// gives the command); its outputs are committed and compiled into the program, so neither the
// build nor a CD needs this program, FreeType or the fonts.
//
// Everything is laid out in window coordinates, because the pictures exist to sit under the
// windows' fixed controls: light where dark text lies on them, dark where white text does, and a
// drawn button under the close zone, which has no label of its own.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF),
          static_cast<float>(v & 0xFF)};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb kWhite = Hex(0xFFFFFF);

struct Rect {
  float x0, y0, x1, y1;  // half-open, window pixels
};

// Shapes are predicates on a point in window coordinates; the canvas samples them 4 x 4 times
// per pixel, which is enough anti-aliasing for flat artwork and keeps every shape a one-liner.
using Shape = std::function<bool(float, float)>;

Shape RoundRect(Rect r, float radius) {
  return [=](float x, float y) {
    if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) return false;
    float cx = std::clamp(x, r.x0 + radius, r.x1 - radius);
    float cy = std::clamp(y, r.y0 + radius, r.y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Shape Ring(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= outer * outer && d >= inner * inner;
  };
}

struct Point {
  float x, y;
};

Shape Polygon(std::vector<Point> p) {
  return [p = std::move(p)](float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      if ((p[i].y > y) != (p[j].y > y) &&
          x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
        inside = !inside;
    }
    return inside;
  };
}

Shape Intersection(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && b(x, y); };
}

// A picture whose pixel (0, 0) lies at (originX, originY) of its window.
class Canvas {
 public:
  Canvas(int width, int height, int originX, int originY)
      : width_(width),
        height_(height),
        ox_(originX),
        oy_(originY),
        pixels_(static_cast<std::size_t>(width) * height) {}

  // The window area the picture covers.
  Rect Bounds() const {
    return {static_cast<float>(ox_), static_cast<float>(oy_), static_cast<float>(ox_ + width_),
            static_cast<float>(oy_ + height_)};
  }

  void Blend(int x, int y, Rgb c, float alpha) {
    x -= ox_;
    y -= oy_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Rgb& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = Mix(p, c, std::min(alpha, 1.0f));
  }

  void Fill(Rect r, const std::function<Rgb(float, float)>& colourAt) {
    Rect b = Clip(r);
    for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y)
      for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x)
        Blend(x, y, colourAt((x - r.x0 + 0.5f) / (r.x1 - r.x0), (y - r.y0 + 0.5f) / (r.y1 - r.y0)),
              1);
  }
  void Fill(Rect r, Rgb c) {
    Fill(r, [c](float, float) { return c; });
  }
  void VerticalGradient(Rect r, Rgb top, Rgb bottom) {
    Fill(r, [=](float, float t) { return Mix(top, bottom, t); });
  }
  void HorizontalGradient(Rect r, Rgb left, Rgb right) {
    Fill(r, [=](float t, float) { return Mix(left, right, t); });
  }

  void FillShape(Rect box, const Shape& inside, Rgb c, float alpha = 1) {
    Rect b = Clip(box);
    for (int y = static_cast<int>(std::floor(b.y0)); y < static_cast<int>(std::ceil(b.y1)); ++y)
      for (int x = static_cast<int>(std::floor(b.x0)); x < static_cast<int>(std::ceil(b.x1)); ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
        if (hits) Blend(x, y, c, alpha * hits / 16.0f);
      }
  }

  // A soft shadow under a rounded card, from rings of falling opacity.
  void Shadow(Rect r, float radius, float spread, Rgb c, float alpha) {
    for (float s = spread; s >= 1; s -= 1) {
      Rect g{r.x0 - s, r.y0 - s + 2, r.x1 + s, r.y1 + s + 2};
      FillShape(g, RoundRect(g, radius + s), c, alpha / spread);
    }
  }

  // 8-bit RGB rows; a faint fixed dither keeps the gradients free of bands.
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> out(pixels_.size() * 3);
    std::uint32_t seed = 0x9E3779B9u;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const float v[3] = {pixels_[i].r, pixels_[i].g, pixels_[i].b};
      for (int k = 0; k < 3; ++k) {
        seed = seed * 1664525u + 1013904223u;
        float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        out[i * 3 + k] =
            static_cast<unsigned char>(std::clamp(std::lround(v[k] + noise), 0L, 255L));
      }
    }
    return out;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  Rect Clip(Rect r) const {
    Rect b = Bounds();
    return {std::max(r.x0, b.x0), std::max(r.y0, b.y0), std::min(r.x1, b.x1), std::min(r.y1, b.y1)};
  }

  int width_, height_, ox_, oy_;
  std::vector<Rgb> pixels_;
};

class Font {
 public:
  Font(FT_Library library, const char* path) {
    if (FT_New_Face(library, path, 0, &face_) != 0)
      throw std::runtime_error(std::string("cannot open font ") + path);
  }
  ~Font() { FT_Done_Face(face_); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float Measure(std::u32string_view text, int px, float tracking = 0) const {
    return Layout(text, px, tracking, [](const FT_GlyphSlot, float) {});
  }

  // Draws text with its left edge at x and its baseline at y.
  void Draw(Canvas& canvas, std::u32string_view text, int px, float x, int baseline, Rgb colour,
            float alpha = 1, float tracking = 0) const {
    Layout(text, px, tracking, [&](const FT_GlyphSlot g, float pen) {
      const FT_Bitmap& bm = g->bitmap;
      int left = static_cast<int>(std::lround(x + pen)) + g->bitmap_left;
      int top = baseline - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          unsigned char a = bm.buffer[row * bm.pitch + col];
          if (a)
            canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                         alpha * a / 255.0f);
        }
    });
  }

  void DrawCentred(Canvas& canvas, std::u32string_view text, int px, float centreX, int baseline,
                   Rgb colour, float alpha = 1, float tracking = 0) const {
    Draw(canvas, text, px, centreX - Measure(text, px, tracking) / 2, baseline, colour, alpha,
         tracking);
  }

 private:
  template <class Visit>
  float Layout(std::u32string_view text, int px, float tracking, Visit visit) const {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
    float pen = 0;
    FT_UInt previous = 0;
    for (char32_t c : text) {
      FT_UInt index = FT_Get_Char_Index(face_, c);
      if (previous && FT_HAS_KERNING(face_)) {
        FT_Vector k;
        FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &k);
        pen += static_cast<float>(k.x) / 64;
      }
      if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        throw std::runtime_error("cannot render a glyph");
      visit(face_->glyph, pen);
      pen += static_cast<float>(face_->glyph->advance.x) / 64 + tracking;
      previous = index;
    }
    return text.empty() ? 0 : pen - tracking;
  }

  FT_Face face_ = nullptr;
};

struct Fonts {
  const Font& regular;
  const Font& bold;
};

void WriteFile(const std::string& path, const unsigned char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void WriteJpeg(const Canvas& canvas, const std::string& path) {
  std::vector<unsigned char> rgb = canvas.Bytes();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(canvas.Width());
  cinfo.image_height = static_cast<JDIMENSION>(canvas.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  cinfo.optimize_coding = TRUE;
  // Full-resolution colour: the small coloured lettering of the wordmarks and buttons would
  // fringe with the usual halved chroma.
  cinfo.comp_info[0].h_samp_factor = 1;
  cinfo.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(canvas.Width()) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = rgb.data() + stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
  WriteFile(path, owned.get(), size);
}

// A Windows icon file holding one 32 x 32 image of 24-bit colour with an all-opaque mask.
void WriteIcon(const Canvas& canvas, const std::string& path) {
  const int w = canvas.Width(), h = canvas.Height();
  std::vector<unsigned char> rgb = canvas.Bytes();
  std::vector<unsigned char> out;
  auto u16 = [&](unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](unsigned v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const unsigned xorBytes = static_cast<unsigned>(w * 3 * h);  // 96-byte rows need no padding
  const unsigned andBytes = static_cast<unsigned>(4 * h);      // 32 mask bits per row
  const unsigned imageBytes = 40 + xorBytes + andBytes;
  u16(0);  // icon directory
  u16(1);
  u16(1);
  out.push_back(static_cast<unsigned char>(w));  // its one entry
  out.push_back(static_cast<unsigned char>(h));
  out.push_back(0);
  out.push_back(0);
  u16(1);
  u16(24);
  u32(imageBytes);
  u32(6 + 16);
  u32(40);  // bitmap header: the height counts colour and mask rows together
  u32(static_cast<unsigned>(w));
  u32(static_cast<unsigned>(2 * h));
  u16(1);
  u16(24);
  u32(0);
  u32(xorBytes + andBytes);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
  out.insert(out.end(), andBytes, 0);
  WriteFile(path, out.data(), out.size());
}

// ---------------------------------------------------------------------------------------------
// The main window. Places of its controls that the pictures serve, in window pixels.
constexpr float kTitleBandBottom = 65;           // titles at y 14..64, grey bold 21
constexpr float kVersionBandBottom = 89;         // version line at y 70..86, white bold 13
constexpr Rect kEntryPanel{14, 60, 286, 313};    // frames x 26..270, y 90..303
constexpr float kContactLeft = 294;              // help and contact lines from x 304, y 318
constexpr float kContactTop = 311;               // licence link 300..409, version number to 418
constexpr Rect kMarkArea{300, 98, 570, 276};     // no label lies here
constexpr Rect kCloseFrame{502, 284, 582, 304};  // the close zone's raised frame

struct Brand {
  const char* file;
  std::u32string name;
  int originX, originY;  // where the window draws the picture
  Rgb titleLeft, titleRight;
  Rgb bandLeft, bandRight;
  Rgb bodyTop, bodyBottom;
  Rgb panel, panelEdge;
  Rgb ink, accent, soft;
  void (*mark)(Canvas&, const Brand&, float cx, float cy, float size, float alpha);
  void (*pattern)(Canvas&, const Brand&);
};

// Marks: simple geometric symbols, one per brand, drawn in a square of the given size.

void QuarelMark(Canvas& c, const Brand& b, float cx, float cy, float s, float alpha) {
  const float cell = s * 0.46f, gap = s * 0.08f, r = s * 0.1f;
  const float x0 = cx - s / 2, y0 = cy - s / 2, x1 = x0 + cell + gap, y1 = y0 + cell + gap;
  c.FillShape({x0, y0, x0 + cell, y0 + cell}, RoundRect({x0, y0, x0 + cell, y0 + cell}, r), b.ink,
              alpha);
  c.FillShape({x1, y0, x1 + cell, y0 + cell}, RoundRect({x1, y0, x1 + cell, y0 + cell}, r),
              b.accent, alpha);
  c.FillShape({x0, y1, x0 + cell, y1 + cell}, RoundRect({x0, y1, x0 + cell, y1 + cell}, r),
              b.accent, alpha);
  // The fourth cell is round, with a tail: the Q of the name.
  const float qx = x1 + cell / 2, qy = y1 + cell / 2;
  c.FillShape({x1 - 2, y1 - 2, x1 + cell + 8, y1 + cell + 8}, Circle(qx, qy, cell / 2), b.soft,
              alpha);
  c.FillShape({x1, y1, x1 + cell + 8, y1 + cell + 8},
              Polygon({{qx + cell * 0.12f, qy + cell * 0.22f},
                       {qx + cell * 0.28f, qy + cell * 0.06f},
                       {qx + cell * 0.62f, qy + cell * 0.46f},
                       {qx + cell * 0.46f, qy + cell * 0.62f}}),
              b.ink, alpha);
}

Shape Leaf(float cx, float cy, float length, float width, float angle) {
  // The lens between two circles, turned by angle around its base at (cx, cy).
  const float half = length / 2, d = (half * half - width * width / 4) / width;
  const float radius = d + width / 2;
  const float ca = std::cos(angle), sa = std::sin(angle);
  return [=](float x, float y) {
    float u = (x - cx) * ca + (y - cy) * sa - half;
    float v = -(x - cx) * sa + (y - cy) * ca;
    return u * u + (v - d) * (v - d) <= radius * radius &&
           u * u + (v + d) * (v + d) <= radius * radius;
  };
}

void MeldorMark(Canvas& c, const Brand& b, float cx, float cy, float s, float alpha) {
  const float pi = std::numbers::pi_v<float>;
  const float baseX = cx, baseY = cy + s * 0.42f;
  Rect box{cx - s, cy - s, cx + s, cy + s};
  c.FillShape(box, Leaf(baseX, baseY, s * 0.95f, s * 0.42f, -pi * 0.5f), b.ink, alpha);
  c.FillShape(box, Leaf(baseX, baseY, s * 0.7f, s * 0.32f, -pi * 0.78f), b.accent, alpha);
  c.FillShape(box, Leaf(baseX, baseY, s * 0.7f, s * 0.32f, -pi * 0.22f), b.soft, alpha);
}

void PovaneMark(Canvas& c, const Brand& b, float cx, float cy, float s, float alpha) {
  const float horizon = cy + s * 0.08f, r = s * 0.4f;
  Rect box{cx - s, cy - s, cx + s, cy + s};
  c.FillShape(
      box,
      Intersection(Circle(cx, horizon, r), [=](float, float y) { return y < horizon - s * 0.04f; }),
      b.accent, alpha);
  const float widths[] = {0.9f, 0.7f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    float y = horizon + s * (0.04f + 0.13f * i), w = s * widths[i], h = s * 0.08f;
    Rect bar{cx - w / 2, y, cx + w / 2, y + h};
    c.FillShape(bar, RoundRect(bar, h / 2), i == 0 ? b.ink : Mix(b.ink, b.soft, 0.35f * i), alpha);
  }
}

void ZempaMark(Canvas& c, const Brand& b, float cx, float cy, float s, float alpha) {
  const float h = s / 2;
  Rect box{cx - h, cy - h, cx + h, cy + h};
  c.FillShape(box, Polygon({{cx, cy - h}, {cx + h, cy}, {cx, cy}}), b.ink, alpha);
  c.FillShape(box, Polygon({{cx + h, cy}, {cx, cy + h}, {cx, cy}}), b.accent, alpha);
  c.FillShape(box, Polygon({{cx, cy + h}, {cx - h, cy}, {cx, cy}}), b.ink, alpha);
  c.FillShape(box, Polygon({{cx - h, cy}, {cx, cy - h}, {cx, cy}}), b.soft, alpha);
  c.FillShape(
      box,
      Polygon({{cx, cy - h * 0.3f}, {cx + h * 0.3f, cy}, {cx, cy + h * 0.3f}, {cx - h * 0.3f, cy}}),
      kWhite, alpha * 0.9f);
}

// Background patterns: faint, so that the body stays calm.

void QuarelPattern(Canvas& c, const Brand&) {
  Rect all = c.Bounds();
  c.FillShape(all, Ring(520, 420, 260, 200), kWhite, 0.10f);
  c.FillShape(all, Ring(520, 420, 170, 130), kWhite, 0.08f);
  c.FillShape(all, Ring(60, 470, 190, 150), kWhite, 0.08f);
}

void MeldorPattern(Canvas& c, const Brand&) {
  Rect all = c.Bounds();
  for (int i = 0; i < 3; ++i) {
    float base = 300 + i * 38.0f, amp = 18 + 6.0f * i;
    c.FillShape(
        all,
        [=](float x, float y) {
          float mid = base + amp * std::sin(x / 95.0f + i);
          return y > mid && y < mid + 16;
        },
        kWhite, 0.12f);
  }
}

void PovanePattern(Canvas& c, const Brand&) {
  Rect all = c.Bounds();
  const float pi = std::numbers::pi_v<float>;
  c.FillShape(
      all,
      [=](float x, float y) {
        float a = std::atan2(y - 470, x - 600);
        return std::fmod(a + 2 * pi, pi / 9) < pi / 20;
      },
      kWhite, 0.10f);
}

void ZempaPattern(Canvas& c, const Brand&) {
  Rect all = c.Bounds();
  c.FillShape(
      all,
      [](float x, float y) {
        float u = std::fmod(x + y + 2000, 48.0f), v = std::fmod(x - y + 2000, 48.0f);
        return u < 2 || v < 2;
      },
      kWhite, 0.14f);
}

void DrawButton(Canvas& c, const Fonts& fonts, Rect frame, Rgb top, Rgb bottom,
                std::u32string_view text) {
  // The window's raised frame lies one pixel outside the button when the pointer is on it, and
  // the button ends one pixel before the picture's edge.
  Rect pic = c.Bounds();
  Rect r{frame.x0 + 1, frame.y0 + 1, std::min(frame.x1 - 1, pic.x1 - 1), frame.y1 - 1};
  c.FillShape(r, RoundRect(r, 4), Mix(bottom, Hex(0x000000), 0.25f));
  Rect face{r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1};
  c.FillShape(face, RoundRect(face, 3), top);
  Rect lower{face.x0, (face.y0 + face.y1) / 2, face.x1, face.y1};
  c.FillShape(lower, Intersection(RoundRect(face, 3), RoundRect(lower, 0)), bottom);
  fonts.bold.DrawCentred(c, text, 12, (r.x0 + r.x1) / 2,
                         static_cast<int>(std::lround((r.y0 + r.y1) / 2 + 4.5f)), kWhite);
}

void MainPicture(const Brand& b, const Fonts& fonts, const std::string& folder) {
  Canvas c(580, 420, b.originX, b.originY);
  const Rect pic = c.Bounds();

  c.VerticalGradient(pic, b.bodyTop, b.bodyBottom);
  b.pattern(c, b);
  // A large faint copy of the mark where no control lies.
  b.mark(c, b, 150, 366, 84, 0.10f);

  c.Shadow(kEntryPanel, 10, 6, Mix(b.bodyBottom, Hex(0x000000), 0.5f), 0.35f);
  c.FillShape(kEntryPanel, RoundRect(kEntryPanel, 10), b.panelEdge);
  Rect inner{kEntryPanel.x0 + 1, kEntryPanel.y0 + 1, kEntryPanel.x1 - 1, kEntryPanel.y1 - 1};
  c.FillShape(inner, RoundRect(inner, 9), b.panel);

  c.HorizontalGradient({pic.x0, pic.y0, pic.x1, kTitleBandBottom}, b.titleLeft, b.titleRight);
  c.HorizontalGradient({pic.x0, kTitleBandBottom, pic.x1, kVersionBandBottom}, b.bandLeft,
                       b.bandRight);
  c.Fill({pic.x0, kVersionBandBottom - 2, pic.x1, kVersionBandBottom}, b.accent);

  const float markCx = (kMarkArea.x0 + kMarkArea.x1) / 2;
  b.mark(c, b, markCx, kMarkArea.y0 + 42, 70, 1);
  fonts.bold.DrawCentred(c, b.name, 40, markCx, static_cast<int>(kMarkArea.y0) + 130, b.ink, 1, 4);
  fonts.regular.DrawCentred(c, U"Praxisl\u00F6sungen", 17, markCx,
                            static_cast<int>(kMarkArea.y0) + 156, Mix(b.ink, b.bodyTop, 0.2f), 1,
                            1.5f);
  const float ruleW = 120;
  c.Fill({markCx - ruleW / 2, kMarkArea.y0 + 168, markCx + ruleW / 2, kMarkArea.y0 + 170},
         Mix(b.accent, b.bodyTop, 0.3f));

  DrawButton(c, fonts, kCloseFrame, b.bandRight, b.bandLeft, U"Beenden");

  Rect contact{kContactLeft, kContactTop, pic.x1 - 1, pic.y1 - 1};
  c.Shadow(contact, 10, 6, Mix(b.bodyBottom, Hex(0x000000), 0.5f), 0.35f);
  c.FillShape(contact, RoundRect({contact.x0, contact.y0, contact.x1 + 20, contact.y1 + 20}, 10),
              kWhite);
  c.FillShape({contact.x0, contact.y0, contact.x1, contact.y0 + 3},
              RoundRect({contact.x0, contact.y0, contact.x1 + 20, contact.y1 + 20}, 10), b.accent);

  // A thin edge, so that the strip of window colour beside the picture reads as a frame.
  const Rgb edge = Mix(b.bandLeft, b.bodyBottom, 0.4f);
  c.Fill({pic.x0, pic.y0, pic.x1, pic.y0 + 1}, edge);
  c.Fill({pic.x0, pic.y1 - 1, pic.x1, pic.y1}, edge);
  c.Fill({pic.x0, pic.y0, pic.x0 + 1, pic.y1}, edge);
  c.Fill({pic.x1 - 1, pic.y0, pic.x1, pic.y1}, edge);

  WriteJpeg(c, folder + "/" + b.file);
}

// ---------------------------------------------------------------------------------------------
// The sub-menu: one picture for every brand, in neutral slate.
constexpr Rect kSubPanel{140, 84, 388, 331};   // frames x 151..375, y 100..291; help line 302..321
constexpr Rect kSubClose{448, 302, 523, 322};  // the close zone's raised frame

void SubMenuPicture(const Fonts& fonts, const std::string& folder) {
  Canvas c(520, 380, 0, 0);
  const Rect pic = c.Bounds();
  const Rgb ink = Hex(0x24364F), band0 = Hex(0x2B4262), band1 = Hex(0x3F6088),
            accent = Hex(0x6C9BC9), top = Hex(0xDCE4EE), bottom = Hex(0xB9C8DA);

  c.VerticalGradient(pic, top, bottom);
  c.FillShape(pic, Ring(470, 20, 200, 160), kWhite, 0.10f);
  c.FillShape(pic, Ring(470, 20, 120, 90), kWhite, 0.08f);

  // A disc at the left: the sub-menu offers what else is on the CD.
  const float dx = 70, dy = 205;
  c.Shadow({dx - 50, dy - 50, dx + 50, dy + 50}, 50, 5, Hex(0x31435C), 0.3f);
  c.FillShape(pic, Circle(dx, dy, 50), Hex(0xE9EEF4));
  c.FillShape(pic, Ring(dx, dy, 44, 20), Hex(0xD3DCE7));
  c.FillShape(pic,
              Intersection(Ring(dx, dy, 44, 20),
                           [=](float x, float y) {
                             float a = std::atan2(y - dy, x - dx);
                             return a > -2.3f && a < -1.2f;
                           }),
              kWhite, 0.8f);
  c.FillShape(pic, Ring(dx, dy, 17, 8), Hex(0xA9B7C8));
  c.FillShape(pic, Circle(dx, dy, 8), bottom);
  c.FillShape(pic, Polygon({{dx - 4, dy - 6}, {dx + 7, dy}, {dx - 4, dy + 6}}), ink);

  c.Shadow(kSubPanel, 10, 6, Hex(0x31435C), 0.35f);
  c.FillShape(kSubPanel, RoundRect(kSubPanel, 10), Hex(0xA7B6C9));
  Rect inner{kSubPanel.x0 + 1, kSubPanel.y0 + 1, kSubPanel.x1 - 1, kSubPanel.y1 - 1};
  c.FillShape(inner, RoundRect(inner, 9), Hex(0xE7EDF4));
  // The help line sits on white, under the entries.
  Rect help{kSubPanel.x0 + 8, 299, kSubPanel.x1 - 8, 324};
  c.FillShape(help, RoundRect(help, 5), kWhite);

  c.HorizontalGradient({pic.x0, pic.y0, pic.x1, 66}, band0, band1);
  c.Fill({pic.x0, 66, pic.x1, 68}, accent);
  fonts.bold.Draw(c, U"Zusatzsoftware", 24, kSubPanel.x0, 36, kWhite);
  fonts.regular.Draw(c, U"Weitere Programme auf dieser CD", 13, kSubPanel.x0 + 1, 55,
                     Hex(0xD5E1EE));

  DrawButton(c, fonts, kSubClose, band1, band0, U"Beenden");

  const Rgb edge = Hex(0x8092A8);
  c.Fill({pic.x0, pic.y1 - 1, pic.x1, pic.y1}, edge);
  c.Fill({pic.x0, pic.y0, pic.x0 + 1, pic.y1}, edge);
  c.Fill({pic.x1 - 1, pic.y0, pic.x1, pic.y1}, edge);
  c.Fill({pic.x0, pic.y0, pic.x1, pic.y0 + 1}, edge);

  WriteJpeg(c, folder + "/submenu.jpg");
}

// The application icon: a disc with the menu's arrow on it, on a blue tile.
void Icon(const std::string& folder) {
  Canvas c(32, 32, 0, 0);
  const Rect all = c.Bounds();
  c.Fill(all, [](float u, float v) {
    return Mix(Hex(0x3B78C2), Hex(0x163A6E), std::clamp((u + v) / 2, 0.0f, 1.0f));
  });
  c.FillShape(all, Circle(16, 16, 13.5f), Hex(0xF2F5F9));
  c.FillShape(all, Ring(16, 16, 12, 7), Hex(0xD6DFEA));
  c.FillShape(all, Intersection(Ring(16, 16, 12, 7), [](float x, float y) { return x + y < 26; }),
              kWhite, 0.8f);
  c.FillShape(all, Circle(16, 16, 6.5f), Hex(0x163A6E));
  c.FillShape(all, Polygon({{13.7f, 12.4f}, {20.2f, 16}, {13.7f, 19.6f}}), kWhite);
  WriteIcon(c, folder + "/icon.ico");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_FOLDER REGULAR.ttf BOLD.ttf\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("cannot start FreeType");
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library(raw,
                                                                              &FT_Done_FreeType);
    const Font regular(library.get(), argv[2]), bold(library.get(), argv[3]);
    const Fonts fonts{regular, bold};
    const Brand brands[] = {
        {.file = "quarel.jpg", .name = U"QUAREL", .originX = 2, .originY = 2,
         .titleLeft = Hex(0xFFFFFF), .titleRight = Hex(0xE6EEF8),
         .bandLeft = Hex(0x173F73), .bandRight = Hex(0x2F6AAE),
         .bodyTop = Hex(0xC9DAEE), .bodyBottom = Hex(0x9DB9DC),
         .panel = Hex(0xE9EFF7), .panelEdge = Hex(0xA9BFDB),
         .ink = Hex(0x173F73), .accent = Hex(0x3F86C9), .soft = Hex(0x7FB3E0),
         .mark = QuarelMark, .pattern = QuarelPattern},
        {.file = "meldor.jpg", .name = U"MELDOR", .originX = 0, .originY = 0,
         .titleLeft = Hex(0xFFFFFF), .titleRight = Hex(0xE8F3EC),
         .bandLeft = Hex(0x1D5B45), .bandRight = Hex(0x2F8462),
         .bodyTop = Hex(0xD3E8DB), .bodyBottom = Hex(0xA9CFB8),
         .panel = Hex(0xE9F2EC), .panelEdge = Hex(0xA8CBB5),
         .ink = Hex(0x1D5B45), .accent = Hex(0x4FA77C), .soft = Hex(0x9BD0B1),
         .mark = MeldorMark, .pattern = MeldorPattern},
        {.file = "povane.jpg", .name = U"POVANE", .originX = 0, .originY = 0,
         .titleLeft = Hex(0xFFFFFF), .titleRight = Hex(0xFBEFE4),
         .bandLeft = Hex(0x8E3B1C), .bandRight = Hex(0xC0642E),
         .bodyTop = Hex(0xF5E3D1), .bodyBottom = Hex(0xE6C3A2),
         .panel = Hex(0xF8EEE4), .panelEdge = Hex(0xDDBFA3),
         .ink = Hex(0x8E3B1C), .accent = Hex(0xE08A3C), .soft = Hex(0xC98A62),
         .mark = PovaneMark, .pattern = PovanePattern},
        {.file = "zempa.jpg", .name = U"ZEMPA", .originX = 0, .originY = 0,
         .titleLeft = Hex(0xFFFFFF), .titleRight = Hex(0xF0EAF6),
         .bandLeft = Hex(0x4A2A6B), .bandRight = Hex(0x7A4FA0),
         .bodyTop = Hex(0xE3DAEE), .bodyBottom = Hex(0xC3B1DA),
         .panel = Hex(0xEEE8F5), .panelEdge = Hex(0xC0B0D6),
         .ink = Hex(0x4A2A6B), .accent = Hex(0x9A6CC6), .soft = Hex(0xC7A9E4),
         .mark = ZempaMark, .pattern = ZempaPattern},
    };
    for (const Brand& b : brands) MainPicture(b, fonts, folder);
    SubMenuPicture(fonts, folder);
    Icon(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}

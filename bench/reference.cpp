// The limit that the menu's start-up is measured against: the least a program can do to show
// what the menu's first screen shows. It maps one borderless window of the main window's size,
// decodes one 580 x 420 JPEG with libjpeg-turbo straight into the server's pixel format, and
// draws one line of bold 13-pixel text with Xft. Nothing else; it runs until it is killed.
// At SCALE 2 (a screen of 192 dots per inch) the window is twice the size, libjpeg-turbo decodes
// the picture at twice its size itself (scale_num / scale_denom) and the text is 26 pixels.
//
//   bench_reference PICTURE.jpg [SCALE]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 584;
constexpr int kHeight = 422;
constexpr char kText[] = "Handbuch lesen";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_reference: %s\n", what);
  std::exit(1);
}

// Decodes into 32-bit pixels in the order of a little-endian 24-bit TrueColor visual.
std::vector<char> Decode(const char* path, int scale, int& width, int& height) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) Fail("cannot open the picture");
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRX;
  cinfo.scale_num = static_cast<unsigned>(scale);
  cinfo.scale_denom = 1;
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  std::vector<char> pixels(static_cast<std::size_t>(width) * height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data()) +
                   static_cast<std::size_t>(cinfo.output_scanline) * width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || scale < 1 || scale > 2) {
    std::fputs("usage: bench_reference PICTURE.jpg [1|2]\n", stderr);
    return 2;
  }
  const int windowWidth = kWidth * scale, windowHeight = kHeight * scale;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) Fail("cannot open the display");
  const int screen = DefaultScreen(dpy);
  Visual* visual = DefaultVisual(dpy, screen);
  if (DefaultDepth(dpy, screen) != 24 || visual->red_mask != 0xFF0000 ||
      visual->blue_mask != 0xFF || ImageByteOrder(dpy) != LSBFirst) {
    Fail("needs a little-endian 24-bit TrueColor display");
  }
  const ::Window root = RootWindow(dpy, screen);

  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  const int left = (DisplayWidth(dpy, screen) - windowWidth) / 2;
  const int top = (DisplayHeight(dpy, screen) - windowHeight) / 2;
  const ::Window win = XCreateWindow(dpy, root, left, top, static_cast<unsigned>(windowWidth),
                                     static_cast<unsigned>(windowHeight), 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixmap | CWEventMask,
                                     &attributes);
  const Atom motif = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
  long hints[5] = {2, 0, 0, 0, 0};  // decorations: none
  XChangeProperty(dpy, win, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XMapWindow(dpy, win);
  XFlush(dpy);

  // The server maps the window while the picture is decoded and the font opened.
  int width = 0, height = 0;
  std::vector<char> pixels = Decode(argv[1], scale, width, height);
  XImage* image = XCreateImage(dpy, visual, 24, ZPixmap, 0, pixels.data(),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  XftFont* font = XftFontOpen(dpy, screen, XFT_FAMILY, XftTypeString, "Liberation Sans",
                              XFT_PIXEL_SIZE, XftTypeDouble, 13.0 * scale, XFT_WEIGHT, XftTypeInteger,
                              FC_WEIGHT_BOLD, nullptr);
  if (!font) Fail("cannot open the font");
  XftDraw* draw = XftDrawCreate(dpy, win, visual, DefaultColormap(dpy, screen));
  XRenderColor black{0, 0, 0, 0xFFFF};
  XftColor color;
  XftColorAllocValue(dpy, visual, DefaultColormap(dpy, screen), &black, &color);
  const GC gc = XCreateGC(dpy, win, 0, nullptr);

  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type != Expose || e.xexpose.count != 0) continue;
    XPutImage(dpy, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XftDrawStringUtf8(draw, &color, font, 50 * scale, 98 * scale + font->ascent,
                      reinterpret_cast<const FcChar8*>(kText), sizeof kText - 1);
    XFlush(dpy);
  }
}

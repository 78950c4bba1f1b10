// The limit that start.exe's start-up is measured against on Windows (and under Wine): the
// least a Win32 program can do to show what the menu's first screen shows. It shows one
// borderless window of the main window's size, centred, decodes one 580 x 420 JPEG with
// libjpeg-turbo straight into a device-independent bitmap's pixel order, and draws one line of
// bold 13-pixel text in the entries' font through GDI. Nothing else; it runs until it is ended.
//
//   bench_reference_win PICTURE.jpg
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 584;
constexpr int kHeight = 422;
constexpr char kText[] = "Handbuch lesen";

struct Shown {
  std::vector<unsigned char> pixels;  // 32-bit, top row first
  BITMAPINFO info{};
  HFONT font = nullptr;
};
Shown shown;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_reference_win: %s\n", what);
  std::exit(1);
}

void Decode(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) Fail("cannot open the picture");
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  const auto width = static_cast<int>(cinfo.output_width);
  const auto height = static_cast<int>(cinfo.output_height);
  shown.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = shown.pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  BITMAPINFOHEADER& h = shown.info.bmiHeader;
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = -height;  // top row first
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      const BITMAPINFOHEADER& h = shown.info.bmiHeader;
      ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(h.biWidth), static_cast<DWORD>(-h.biHeight), 0, 0, 0,
                          static_cast<UINT>(-h.biHeight), shown.pixels.data(), &shown.info, DIB_RGB_COLORS);
      HGDIOBJ old = ::SelectObject(dc, shown.font);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(0, 0, 0));
      ::TextOutA(dc, 50, 98, kText, sizeof kText - 1);
      ::SelectObject(dc, old);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_reference_win PICTURE.jpg\n", stderr);
    return 2;
  }
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = "benchReference";
  if (!::RegisterClassA(&wc)) Fail("cannot register the window class");
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "reference", WS_POPUP, left, top, kWidth, kHeight,
                                nullptr, nullptr, instance, nullptr);
  if (!hwnd) Fail("cannot create the window");
  ::ShowWindow(hwnd, SW_SHOW);

  // The system shows the window while the picture is decoded and the font made.
  Decode(argv[1]);
  shown.font = ::CreateFontA(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  if (!shown.font) Fail("cannot make the font");
  ::InvalidateRect(hwnd, nullptr, FALSE);

  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}

// Pictures: JPEG decoding through libjpeg with an error manager that returns to the loader
// instead of ending the process.
#include <csetjmp>
#include <cstdio>
#include <cmath>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/System.h"
#include "platform/Vcl.h"
#include "platform/framework/Scale.h"

namespace vcl {
namespace {

// Larger pictures are refused before any pixel memory is taken: a damaged or hostile header
// can claim up to 65500 x 65500 pixels.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;
constexpr unsigned kMaxSide = 16384;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int code;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->code = err->pub.msg_code;
  std::longjmp(err->jump, 1);
}

// A warning means damaged data (a truncated file, corrupt entropy data): refuse the picture
// rather than show a half-grey one.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnError(cinfo);
}

std::string ErrorText(int code) { return "JPEG-Fehler #" + std::to_string(code); }

// Decodes into rgb, or with rgb null reads only the size; returns an empty string on success,
// else the error text.
// With eighths above 0 the decoder itself scales the picture by eighths / 8, as long as that
// gives exactly width x height; otherwise it returns "scale" and decodes nothing.
std::string Decode(const unsigned char* data, std::size_t size, int& width, int& height,
                   std::vector<std::uint8_t>* rgb, unsigned eighths = 0) {
  if (size == 0) return ErrorText(JERR_INPUT_EMPTY);
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.code = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (rgb) rgb->clear();
    return ErrorText(err.code);
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide ||
      static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    std::string text = "JPEG-Fehler: Bild zu gro\xDF (" + std::to_string(cinfo.image_width) +
                       " x " + std::to_string(cinfo.image_height) + ")";
    jpeg_destroy_decompress(&cinfo);
    return text;
  }
  if (!rgb) {
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return {};
  }
  cinfo.out_color_space = JCS_RGB;
  if (eighths > 0) {
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    if (static_cast<int>(cinfo.output_width) != width ||
        static_cast<int>(cinfo.output_height) != height) {
      jpeg_destroy_decompress(&cinfo);
      return "scale";
    }
  }
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  rgb->assign(stride * height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb->data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return {};
}

std::string LowerExtension(const std::string& name) {
  std::size_t cut = name.find_last_of("\\/:");
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool IsAbsolute(const std::string& p) {
  return (!p.empty() && (p[0] == '\\' || p[0] == '/')) || (p.size() > 1 && p[1] == ':');
}

}  // namespace

TPicture::TPicture() = default;

TPicture::TPicture(const TPicture& other) { *this = other; }

TPicture& TPicture::operator=(const TPicture& other) {
  if (this == &other) return *this;
  Settle();
  other.Settle();
  width_ = other.width_;
  height_ = other.height_;
  serial_ = other.serial_;
  rgb_ = other.rgb_;
  pending_ = other.pending_;
  resource_ = other.resource_;
  pendingSize_ = other.pendingSize_;
  return *this;
}

// The job writes the members declared after it, which go first.
TPicture::~TPicture() { Settle(); }

void TPicture::Settle() const {
  if (aside_) {
    aside_->Wait();
    aside_.reset();
  }
}

void TPicture::LoadFromJpegData(const void* data, std::size_t size) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  std::string error = Decode(static_cast<const unsigned char*>(data), size, w, h, &rgb);
  if (!error.empty()) throw EPictureError(error);
  Assign(w, h, std::move(rgb));
}

void TPicture::LoadFromFile(const std::string& fileName) {
  std::string ext = LowerExtension(fileName);
  if (ext != ".jpg" && ext != ".jpeg") {
    throw EPictureError("Unbekannte Bilddateierweiterung (" + ext + ")");
  }
  std::string bytes;
  if (platform::ReadWholeFile(fileName, bytes) != platform::ReadStatus::Ok) {
    std::string full = IsAbsolute(fileName) ? fileName : platform::CurrentFolder() + fileName;
    throw EPictureError("Datei " + full + " kann nicht ge\xF6" "ffnet werden. " +
                        platform::OpenErrorText(fileName));
  }
  LoadFromJpegData(bytes.data(), bytes.size());
}

void TPicture::LoadFromJpegResource(const void* data, std::size_t size) {
  Settle();
  int w = 0, h = 0;
  std::string error = Decode(static_cast<const unsigned char*>(data), size, w, h, nullptr);
  if (!error.empty()) throw EPictureError(error);
  Assign(w, h, {});
  pending_ = data;
  resource_ = data;
  pendingSize_ = size;
}

std::vector<std::uint8_t> TPicture::PixelsAt(int width, int height) const {
  Settle();
  if (Empty() || width <= 0 || height <= 0) return {};
  if (width == width_ && height == height_) return Pixels();
  // libjpeg-turbo scales by eighths from 1/8 to 16/8 while it decodes, sharper and sooner than
  // a resampling of the decoded picture.
  const long eighths = std::lround(8.0 * width / width_);
  if (resource_ && eighths >= 1 && eighths <= 16) {
    int w = width, h = height;
    std::vector<std::uint8_t> rgb;
    if (Decode(static_cast<const unsigned char*>(resource_), pendingSize_, w, h, &rgb,
               static_cast<unsigned>(eighths)).empty()) {
      return rgb;
    }
  }
  return ResampleRgb(Pixels().data(), width_, height_, width, height);
}

const std::vector<std::uint8_t>& TPicture::Pixels() const {
  Settle();
  DecodePending();
  return rgb_;
}

void TPicture::DecodePending() const {
  if (!pending_) return;
  const auto* data = static_cast<const unsigned char*>(pending_);
  pending_ = nullptr;
  int w = 0, h = 0;
  // The header was read at loading, so only damaged data can fail here: it shows black
  // rather than leave the picture shorter than its size says.
  if (!Decode(data, pendingSize_, w, h, &rgb_).empty() || w != width_ || h != height_) {
    rgb_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
  }
}

void TPicture::DecodeAside() {
  if (aside_ || !pending_) return;
  aside_ = std::make_unique<platform::AsideJob>(
      [](void* self) { static_cast<const TPicture*>(self)->DecodePending(); }, this);
}

void TPicture::Assign(int width, int height, std::vector<std::uint8_t> rgb) {
  Settle();
  static std::uint64_t assigned = 0;
  serial_ = ++assigned;
  width_ = width;
  height_ = height;
  rgb_ = std::move(rgb);
  pending_ = nullptr;
  resource_ = nullptr;
}

}  // namespace vcl

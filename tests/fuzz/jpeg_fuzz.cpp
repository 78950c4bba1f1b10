// The picture loader over arbitrary bytes: a picture comes out whole, or the loader's error
// does; nothing else may happen (no crash, no read outside the data, no half-filled picture).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Vcl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vcl::TPicture picture;
  try {
    picture.LoadFromJpegData(data, size);
  } catch (const vcl::EPictureError& e) {
    if (!picture.Empty() || *e.what() == '\0') std::abort();
    return 0;
  }
  const auto pixels = static_cast<std::size_t>(picture.Width()) * picture.Height();
  if (picture.Empty() || picture.Pixels().size() != pixels * 3) std::abort();
  return 0;
}

// The product version from the program's own version resource.
#include <vector>

#include "platform/System.h"
#include "platform/windows/Win32.h"

namespace platform {

std::optional<ProductVersion> GetProductVersion() {
  const std::string path = win32::ModuleFileName();
  DWORD ignored = 0;
  DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> info(size);
  if (!::GetFileVersionInfoA(path.c_str(), 0, size, info.data())) return std::nullopt;
  void* block = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(info.data(), "\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  if (fixed->dwSignature != 0xFEEF04BD) return std::nullopt;
  return ProductVersion{fixed->dwProductVersionMS, fixed->dwProductVersionLS};
}

}  // namespace platform

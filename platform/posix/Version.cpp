// On Linux the program carries its version as the numbers it was built with, the same numbers
// the Windows build writes into its version resource.
#include "platform/System.h"

namespace platform {

std::optional<ProductVersion> GetProductVersion() {
#if defined(CDSTART_VERSION_MAJOR) && defined(CDSTART_VERSION_MINOR) && defined(CDSTART_VERSION_RELEASE) && \
    defined(CDSTART_VERSION_BUILD)
  ProductVersion version;
  version.MS = (std::uint32_t{CDSTART_VERSION_MAJOR} << 16) | std::uint32_t{CDSTART_VERSION_MINOR};
  version.LS = (std::uint32_t{CDSTART_VERSION_RELEASE} << 16) | std::uint32_t{CDSTART_VERSION_BUILD};
  return version;
#else
  return std::nullopt;
#endif
}

}  // namespace platform

// On Linux the program carries its version in a block of its own file (platform/VersionBlock.h),
// made with the numbers it was built with, the same numbers the Windows build writes into its
// version resource; the author's tool may rewrite them on a CD's copy.
#include <cstdint>
#include <string_view>

#include "platform/System.h"
#include "platform/VersionBlock.h"

namespace {

struct Block {
  char marker[platform::kVersionNumbersAt];
  unsigned char numbers[platform::kVersionProductAt - platform::kVersionNumbersAt];
  char product[platform::kVersionBlockSize - platform::kVersionProductAt];
};
static_assert(sizeof(Block) == platform::kVersionBlockSize);

constexpr unsigned char Low(unsigned v) { return static_cast<unsigned char>(v & 0xFF); }
constexpr unsigned char High(unsigned v) { return static_cast<unsigned char>(v >> 8); }

static_assert(std::string_view(platform::kVersionSection) == "cdstart_version");

// Kept though nothing writes it, and read through volatile access, so that its bytes are the
// file's, whatever the build put there.
[[gnu::used, gnu::section("cdstart_version")]] Block versionBlock = {
    "cdstart version",
    {Low(CDSTART_VERSION_MAJOR), High(CDSTART_VERSION_MAJOR), Low(CDSTART_VERSION_MINOR),
     High(CDSTART_VERSION_MINOR), Low(CDSTART_VERSION_RELEASE), High(CDSTART_VERSION_RELEASE),
     Low(CDSTART_VERSION_BUILD), High(CDSTART_VERSION_BUILD)},
    "cdstart"};

}  // namespace

namespace platform {

std::optional<ProductVersion> GetProductVersion() {
  const volatile unsigned char* n = versionBlock.numbers;
  const auto number = [&](std::size_t i) { return static_cast<std::uint32_t>(n[2 * i] | (n[2 * i + 1] << 8)); };
  ProductVersion version;
  version.MS = (number(0) << 16) | number(1);
  version.LS = (number(2) << 16) | number(3);
  return version;
}

}  // namespace platform

#include "tests/support/Links.h"

#include <system_error>

namespace testsupport {

bool LinksCanBeMade(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / ".cdstart-link-probe";
  std::error_code error;
  std::filesystem::remove(probe, error);
  std::filesystem::create_symlink("nirgends", probe, error);
  const bool made = !error;
  std::filesystem::remove(probe, error);
  return made;
}

}  // namespace testsupport

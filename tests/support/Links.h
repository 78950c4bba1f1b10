// Whether the system the tests run on makes symbolic links in a folder: Windows makes them only
// with a privilege, Wine not at all, and a test of how links are treated has nothing to test
// there.
#pragma once

#include <filesystem>

namespace testsupport {

bool LinksCanBeMade(const std::filesystem::path& folder);

}  // namespace testsupport

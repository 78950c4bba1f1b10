// The file services every system shares: FileExists, answered by a test's hook where one is
// set, and whole files on top of each system's reading in pieces.
#include <new>
#include <string>
#include <string_view>

#include "platform/System.h"
#include "platform/SystemHooks.h"

namespace platform {

bool FileExists(const std::string& path) {
  auto& h = hooks::Current();
  return h.fileExists ? h.fileExists(path) : native::FileExists(path);
}

ReadStatus ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  ReadStatus status = ReadStatus::Unreadable;
  try {
    status = ReadFileInPieces(path, [&bytes](std::string_view piece) {
      bytes.append(piece);
      return true;
    });
  } catch (const std::bad_alloc&) {
    // A file larger than memory or the address space can hold is as good as unreadable.
    status = ReadStatus::Unreadable;
  }
  if (status != ReadStatus::Ok) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return status;
}

}  // namespace platform

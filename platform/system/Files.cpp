// Whole files on top of each system's reading in pieces.
#include <new>
#include <string>
#include <string_view>

#include "platform/System.h"

namespace platform {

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

// Symbolic links (platform/Links.h).
#include "platform/Links.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace fs = std::filesystem;

EntryKind EntryAt(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return EntryKind::Missing;
  if (fs::is_symlink(st)) return EntryKind::Link;
  if (fs::is_regular_file(st)) return EntryKind::File;
  if (fs::is_directory(st)) return EntryKind::Folder;
  return EntryKind::Other;
}

bool LinkTarget(const fs::path& path, fs::path& target) {
  std::error_code ec;
  target = fs::read_symlink(path, ec);
  return !ec;
}

fs::path FinalPath(const fs::path& path, std::error_code& error) { return fs::canonical(path, error); }

int OpenForReadingNoLink(const fs::path& path) { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }

bool RenameOver(const fs::path& from, const fs::path& to, std::error_code& error) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  // The folder's own entry made durable too, so that the rename survives a power cut.
  const fs::path folder = to.parent_path();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return true;
}

}  // namespace platform

#include "tools/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "config/StartupPaths.h"
#include "platform/Links.h"

namespace authoring {
namespace fs = std::filesystem;

#ifdef _WIN32

fs::path PathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string TextOf(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
}


namespace {
void Stamp(const struct _stat64& st, FileStamp& stamp) {
  stamp = {(st.st_mode & _S_IFMT) == _S_IFREG, static_cast<std::uint64_t>(st.st_size), st.st_ino,
           static_cast<std::int64_t>(st.st_mtime), 0};
}
}  // namespace

bool StampOf(int fd, FileStamp& stamp) {
  struct _stat64 st {};
  if (_fstat64(fd, &st) != 0) return false;
  Stamp(st, stamp);
  return true;
}

// The system's stat follows a link: a link is no file to say anything of.
bool StampOf(const fs::path& path, FileStamp& stamp) {
  struct _stat64 st {};
  if (platform::EntryAt(path) == platform::EntryKind::Link || _wstat64(path.c_str(), &st) != 0) return false;
  Stamp(st, stamp);
  return true;
}

#else

fs::path PathOf(std::string_view utf8) { return fs::path(std::string(utf8)); }

std::string TextOf(const fs::path& path) { return path.string(); }

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }


namespace {
void Stamp(const struct stat& st, FileStamp& stamp) {
  stamp = {S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_size), st.st_ino,
           static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}
}  // namespace

bool StampOf(int fd, FileStamp& stamp) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  Stamp(st, stamp);
  return true;
}

bool StampOf(const fs::path& path, FileStamp& stamp) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  Stamp(st, stamp);
  return true;
}

#endif

int OpenForReading(const fs::path& path) { return platform::OpenForReadingNoLink(path); }

std::string MenuPath(const fs::path& path) { return TextOf(path); }

#ifdef _WIN32
// libisofs looks a file up from "/" down, name by name: "/Z:/CD/start.ini", which its Windows
// build turns back into the drive's path.
std::string IsoPath(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return "/" + std::string(text.begin(), text.end());
}
#else
std::string IsoPath(const fs::path& path) { return path.string(); }
#endif

std::string MenuProgramPath(const fs::path& root, const std::string& iniName) {
  std::string module = MenuPath(root);
  for (char& c : module)
    if (c == '/') c = '\\';
  if (module.empty() || module.back() != '\\') module += '\\';
  return module + config::ChangeFileExt(iniName, ".exe");
}

platform::ReadStatus ReadFile(const fs::path& path, std::string& bytes) {
  return platform::ReadWholeFile(MenuPath(path), bytes);
}

platform::ReadStatus ReadFileInPieces(const fs::path& path,
                                      const std::function<bool(std::string_view)>& take) {
  return platform::ReadFileInPieces(MenuPath(path), take);
}

}  // namespace authoring

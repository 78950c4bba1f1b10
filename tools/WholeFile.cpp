// Whole-file rewrites on the CD (tools/WholeFile.h).
#include "tools/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace authoring {
namespace fs = std::filesystem;
namespace {

// Made new: an existing file or link of that name makes it fail.
int CreateNew(const fs::path& p) {
#ifdef _WIN32
  return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
#endif
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
#ifdef _WIN32
    const int n = ::_write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1U << 30)));
#else
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
#endif
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
#ifdef _WIN32
  return ::_commit(fd) == 0;
#else
  return ::fsync(fd) == 0;
#endif
}

int Close(int fd) {
#ifdef _WIN32
  return ::_close(fd);
#else
  return ::close(fd);
#endif
}

}  // namespace

std::string WriteBeside(const fs::path& target, std::string_view bytes, fs::path& written) {
  written = target.parent_path() / (target.filename().native() + fs::path(".cdstart-new").native());
  const int fd = CreateNew(written);
  if (fd < 0) {
    const int error = errno;
    return "cannot make " + written.string() + " beside it: " + std::strerror(error) +
           (error == EEXIST ? " (left from an earlier run? remove it)" : "");
  }
  const bool ok = WriteAll(fd, bytes);
  const int error = errno;
  if (Close(fd) != 0 || !ok) {
    std::error_code ec;
    fs::remove(written, ec);
    return "cannot write " + written.string() + ": " + std::strerror(ok ? errno : error);
  }
  std::ifstream in(written, std::ios::binary);
  const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (back != bytes) {
    std::error_code ec;
    fs::remove(written, ec);
    return "what was written to " + written.string() + " reads back otherwise";
  }
  std::error_code ec;
  const fs::perms mode = fs::status(target, ec).permissions();
  if (!ec) fs::permissions(written, mode, ec);
  return "";
}

std::string ReplaceWith(const fs::path& written, const fs::path& target) {
  std::error_code ec;
  fs::rename(written, target, ec);
  if (!ec) return "";
  std::error_code ignored;
  fs::remove(written, ignored);
  return "cannot rename " + written.string() + " to " + target.string() + ": " + ec.message();
}

std::string WhyNotRewritable(const fs::path& file, const std::string& shown) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (ec || !fs::exists(link)) return shown + " is not on the CD";
  if (fs::is_symlink(link)) {
    return shown + " is a link; what it leads to is no file of the CD to rewrite: copy the program "
           "onto the CD in its place";
  }
  if (!fs::is_regular_file(link)) return shown + " is no file";
  if ((link.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return shown + " is read-only (copied from a disc?); make it writable first (chmod u+w, or "
           "clear its read-only attribute)";
  }
  return "";
}

}  // namespace authoring

// Whole files and links inside a folder (tools/SafeFiles.h).
#include "tools/SafeFiles.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <deque>
#include <random>
#include <system_error>

#include "platform/Links.h"
#include "tools/Paths.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace authoring {
namespace fs = std::filesystem;
namespace {

// Links followed on one way before it counts as a loop, as the kernel counts them.
constexpr int kMostLinks = 40;

std::string Why(int error) { return std::strerror(error); }

int OpenExclusive(const fs::path& path, unsigned mode) {
#ifdef _WIN32
  (void)mode;
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              static_cast<mode_t>(mode));
#endif
}

bool SyncAndClose(int fd) {
#ifdef _WIN32
  const bool synced = _commit(fd) == 0;
  return _close(fd) == 0 && synced;
#else
  const bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
#endif
}

void CloseQuietly(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  close(fd);
#endif
}

}  // namespace

std::optional<TempFile> TempFile::Create(const fs::path& target, std::string& error, unsigned mode) {
  // The temporary name says whose it is, so that a file left by a crash is known (and left off
  // a disc) for what it is.
  std::random_device seed;
  std::mt19937 pick(seed());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix = ".cdstart-tmp-";
    for (int i = 0; i < 8; ++i) suffix += kLetters[pick() % (sizeof kLetters - 1)];
    fs::path temp = target;
    temp += suffix;
    const int fd = OpenExclusive(temp, mode);
    if (fd >= 0) return TempFile(target, temp, fd);
    if (errno != EEXIST) {
      error = "cannot write " + TextOf(temp) + ": " + Why(errno);
      return std::nullopt;
    }
  }
  error = "cannot find a free temporary name beside " + TextOf(target);
  return std::nullopt;
}

TempFile::TempFile(TempFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_),
      done_(other.done_) {
  other.fd_ = -1;
  other.done_ = true;
}

TempFile::~TempFile() {
  if (fd_ >= 0) CloseQuietly(fd_);
  if (!done_) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

bool TempFile::Write(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
#ifdef _WIN32
    const int n = _write(fd_, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 20)));
#else
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + TextOf(temp_) + ": " + Why(n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool TempFile::Sync(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  if (!SyncAndClose(fd)) {
    error = "cannot write " + TextOf(temp_) + ": " + Why(errno);
    return false;
  }
  return true;
}

bool TempFile::Commit(std::string& error) {
  if (!Sync(error)) return false;
  std::error_code ec;
  if (!platform::RenameOver(temp_, target_, ec)) {
    error = "cannot name " + TextOf(target_) + ": " + ec.message();
    return false;
  }
  done_ = true;
  return true;
}

bool Exists(const fs::path& path) { return platform::EntryAt(path) != platform::EntryKind::Missing; }

bool IsLink(const fs::path& path) { return platform::EntryAt(path) == platform::EntryKind::Link; }

fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path final = platform::FinalPath(path, ec);
  if (ec) final = fs::absolute(path, ec).lexically_normal();
  return final;
}

namespace {
// Windows takes a name in any letter case.
bool SameName(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
  const std::wstring& x = a.native();
  const std::wstring& y = b.native();
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](wchar_t c, wchar_t d) {
           return std::towupper(static_cast<std::wint_t>(c)) == std::towupper(static_cast<std::wint_t>(d));
         });
#else
  return a == b;
#endif
}
}  // namespace

bool IsWithin(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || !SameName(*p, *f)) return false;
  }
  return true;
}

Resolved ResolveInside(const fs::path& root, const fs::path& path) {
  std::deque<fs::path> rest;
  for (const fs::path& part : path.lexically_relative(root)) rest.push_back(part);
  fs::path at = root;
  int links = 0;
  // Where the way stands with what is still to go: shown when it leaves the folder.
  const auto whole = [&](fs::path from) {
    for (const fs::path& part : rest) from /= part;
    return from.lexically_normal();
  };
  while (!rest.empty()) {
    const fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (at == root) return {Resolved::Way::Outside, whole(root.parent_path())};
      at = at.parent_path();
      continue;
    }
    const fs::path next = at / part;
    const platform::EntryKind kind = platform::EntryAt(next);
    if (kind == platform::EntryKind::Missing) return {Resolved::Way::Nowhere, whole(next)};
    if (kind != platform::EntryKind::Link) {
      at = next;
      continue;
    }
    if (++links > kMostLinks) return {Resolved::Way::Loop, next};
    fs::path target;
    if (!platform::LinkTarget(next, target)) return {Resolved::Way::Nowhere, next};
    // "\Daten" on Windows: from the root of the link's own drive.
    if (!target.is_absolute() && (target.has_root_name() || target.has_root_directory())) {
      target = at / target;
    }
    std::deque<fs::path> way;
    if (target.is_absolute()) {
      const fs::path normal = target.lexically_normal();
      if (!IsWithin(normal, root)) return {Resolved::Way::Outside, whole(normal)};
      at = root;
      for (const fs::path& p : normal.lexically_relative(root)) way.push_back(p);
    } else {
      for (const fs::path& p : target) way.push_back(p);
    }
    rest.insert(rest.begin(), way.begin(), way.end());
  }
  return {Resolved::Way::Inside, at};
}

}  // namespace authoring

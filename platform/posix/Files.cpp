// The command line and the file layer on Linux. The logic writes paths as on Windows; here
// "\" becomes "/", and a path component whose exact name is missing is matched without regard
// to letter case, so that a CD written for Windows (its INI files naming "Viewer\Setup.EXE"
// for a file viewer/setup.exe) works unchanged. The logic's strings are Windows-1252 and a
// Linux disc names its files in UTF-8, so a component with letters beyond ASCII is also
// looked for by its UTF-8 name, and the names the system gives (the program's own path, the
// current folder) are handed to the logic in Windows-1252 where they have that form.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/posix/Descriptor.h"

namespace platform {
namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}

std::string ToWindowsSyntax(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A name the system gives, in the logic's code page. A name with no Windows-1252 form (or no
// valid UTF-8, as a disc written in Latin-1 has) keeps its bytes: the file layer finds it by
// them.
std::string FromSystem(const std::string& name) { return AnsiFromUtf8(name).value_or(name); }

std::string ExecutablePath() {
  std::vector<char> buffer(PATH_MAX);
  while (true) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
  // Without /proc the name the program was started by, made absolute, is the best there is.
  std::string argv0 = Arguments().empty() ? std::string() : Arguments().front();
  if (!argv0.empty() && argv0.front() != '/') {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(argv0.c_str(), nullptr),
                                                     &std::free);
    if (real) return real.get();
  }
  return argv0;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// A NUL would cut the name short at the system call and name another file.
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool NameExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case. Where several do
// (a Linux folder may hold "Setup.exe" and "setup.exe"), the first in byte order is taken, so
// the answer does not depend on the order the folder lists them in.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (EqualIgnoringCase(name, entry->d_name) && (!found || *found > entry->d_name)) {
      found = entry->d_name;
    }
  }
  return found;
}

bool BeyondAscii(const std::string& name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The name under which `folder` holds the path component `name`: as written, then without
// regard to case; then the same for its UTF-8 form, which is how a Linux disc names what the
// INI file spells in Windows-1252.
std::optional<std::string> FindComponent(const std::string& folder, const std::string& name) {
  if (NameExists(folder + name)) return name;
  if (auto match = FindIgnoringCase(folder, name)) return match;
  if (!BeyondAscii(name)) return std::nullopt;
  const std::string utf8 = Utf8FromAnsi(name);
  if (NameExists(folder + utf8)) return utf8;
  return FindIgnoringCase(folder, utf8);
}

// Opens a plain file for reading; a folder, a device or a pipe is refused (reading one could
// block or never end). Returns 0 or the error number.
int OpenPlainFile(const std::string& path, int& fdOut) {
  fdOut = -1;
  if (HasNul(path)) return EINVAL;
  const std::string native = NativePath(path);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fdOut = fd;
  return 0;
}

bool StatNative(const std::string& path, struct stat& st) {
  return !path.empty() && !HasNul(path) && ::stat(NativePath(path).c_str(), &st) == 0;
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  auto& args = Arguments();
  args.clear();
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

std::string ParamStr(int index) {
  if (index == 0) {
    const auto& hook = hooks::Current().moduleFileName;
    return hook ? hook() : FromSystem(ToWindowsSyntax(ExecutablePath()));
  }
  const auto& args = Arguments();
  if (index < 0 || static_cast<std::size_t>(index) >= args.size()) return {};
  return args[static_cast<std::size_t>(index)];
}

int ParamCount() {
  const auto& args = Arguments();
  return args.empty() ? 0 : static_cast<int>(args.size()) - 1;
}

std::string NativePath(const std::string& path) {
  std::string p = path;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  if (p.empty() || HasNul(p) || NameExists(p)) return p;

  std::string found;  // the part of the path found so far
  std::size_t pos = 0;
  if (p.front() == '/') {
    found = "/";
    pos = 1;
  }
  while (pos <= p.size()) {
    std::size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    const std::string component = p.substr(pos, next - pos);
    const bool special = component.empty() || component == "." || component == "..";
    if (special) {
      found += component;
    } else if (auto match = FindComponent(found, component)) {
      found += *match;
    } else {
      // Nothing below a missing name can exist: keep the rest as it was written.
      return found + p.substr(pos);
    }
    if (next == p.size()) break;
    found += '/';
    pos = next + 1;
  }
  return found;
}

bool native::FileExists(const std::string& path) {
  struct stat st {};
  return StatNative(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatNative(path, st) && S_ISDIR(st.st_mode);
}

ReadStatus ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) {
  int raw = -1;
  const int error = OpenPlainFile(path, raw);
  if (error != 0) {
    return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
  }
  const posix::UniqueFd fd(raw);
  std::vector<char> chunk(1 << 16);
  while (true) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadStatus::Unreadable;
    }
    if (!take(std::string_view(chunk.data(), static_cast<std::size_t>(n)))) break;
  }
  return ReadStatus::Ok;
}

std::string OpenErrorText(const std::string& path) {
  int raw = -1;
  const int error = OpenPlainFile(path, raw);
  const posix::UniqueFd fd(raw);
  return error == 0 ? std::string() : AnsiFromSystem(std::strerror(error));
}

// The disc's root is its mount point: the highest folder above the path on the same device.
std::string PathBelowRoot(const std::string& path) {
  if (path.empty() || path.front() != '\\') return path;
  std::vector<std::string> components;
  for (std::size_t pos = 1; pos <= path.size();) {
    std::size_t next = path.find('\\', pos);
    if (next == std::string::npos) next = path.size();
    components.push_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  const auto prefix = [&components](std::size_t count) {
    std::string p;
    for (std::size_t i = 0; i < count; ++i) p += "\\" + components[i];
    return p.empty() ? std::string("\\") : p;
  };
  // The deepest folder that exists: a missing target lies on the disc of its folder.
  std::size_t depth = components.size();
  struct stat st {};
  while (depth > 0 && !StatNative(prefix(depth), st)) --depth;
  if (depth == 0) return path.substr(1);
  const dev_t device = st.st_dev;
  std::size_t root = depth;
  while (root > 0) {
    struct stat parent {};
    if (!StatNative(prefix(root - 1), parent) || parent.st_dev != device) break;
    --root;
  }
  std::string rest;
  for (std::size_t i = root; i < components.size(); ++i) rest += (rest.empty() ? "" : "\\") + components[i];
  return rest;
}

std::string CurrentFolder() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) return {};
  std::string folder = FromSystem(ToWindowsSyntax(cwd.get()));
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace platform

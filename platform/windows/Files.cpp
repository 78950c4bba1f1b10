// Files on Windows, the command line and the program's own file.
#include <vector>

#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/windows/Win32.h"

namespace platform {
namespace {

// The arguments as the C runtime split the ANSI command line for main().
std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}

DWORD Attributes(const std::string& path) {
  if (path.empty() || win32::HasNul(path)) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesA(path.c_str());
}

win32::UniqueHandleObject OpenForReading(const std::string& path) {
  if (path.empty() || win32::HasNul(path)) {
    ::SetLastError(ERROR_INVALID_NAME);
    return win32::UniqueHandleObject(INVALID_HANDLE_VALUE);
  }
  return win32::UniqueHandleObject(::CreateFileA(path.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  auto& args = Arguments();
  args.clear();
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
}

std::string ParamStr(int index) {
  if (index == 0) {
    const auto& hook = hooks::Current().moduleFileName;
    return hook ? hook() : win32::ModuleFileName();
  }
  const auto& args = Arguments();
  if (index < 0 || static_cast<std::size_t>(index) > args.size()) return {};
  return args[static_cast<std::size_t>(index) - 1];
}

int ParamCount() { return static_cast<int>(Arguments().size()); }

// FileExists itself is hookable (platform/system/Files.cpp); this is the system's answer.
bool native::FileExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string NativePath(const std::string& path) { return path; }

std::string PathBelowRoot(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(path.size() > 2 && path[2] == '\\' ? 3 : 2);
  if (path.rfind("\\\\", 0) == 0) {
    // \\server\share\ is the root of a network path.
    std::size_t share = path.find('\\', 2);
    std::size_t below = share == std::string::npos ? share : path.find('\\', share + 1);
    return below == std::string::npos ? std::string() : path.substr(below + 1);
  }
  if (!path.empty() && path.front() == '\\') return path.substr(1);
  return path;
}

ReadStatus ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) {
  auto file = OpenForReading(path);
  if (file.get() == INVALID_HANDLE_VALUE) {
    DWORD e = ::GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ReadStatus::Missing
                                                                  : ReadStatus::Unreadable;
  }
  // Opening a folder for reading fails on Windows; any other handle that is not a plain file
  // (a device, a pipe) is refused as well.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return ReadStatus::Unreadable;
  std::vector<char> chunk(1 << 16);
  while (true) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      return ReadStatus::Unreadable;
    }
    if (got == 0) break;
    if (!take(std::string_view(chunk.data(), got))) break;
  }
  return ReadStatus::Ok;
}

std::string OpenErrorText(const std::string& path) {
  auto file = OpenForReading(path);
  if (file.get() != INVALID_HANDLE_VALUE) return {};
  return win32::SystemMessage(::GetLastError());
}

std::string CurrentFolder() {
  DWORD n = ::GetCurrentDirectoryA(0, nullptr);
  if (n == 0) return {};
  std::vector<char> buffer(n);
  n = ::GetCurrentDirectoryA(n, buffer.data());
  std::string folder(buffer.data(), n < buffer.size() ? n : 0);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace platform

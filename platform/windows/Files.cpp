// Files on Windows, the command line and the program's own file.
#include <vector>

#include "platform/Codepage.h"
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

bool& NamesInUtf8() {
  static bool utf8 = false;
  return utf8;
}

bool IsUtf8BeyondAscii(std::string_view part) {
  bool beyond = false;
  char32_t cp = 0;
  for (std::size_t i = 0; i < part.size();) {
    const std::size_t n = DecodeUtf8(part.substr(i), cp);
    if (n == 0) return false;
    beyond = beyond || n > 1;
    i += n;
  }
  return beyond;
}

// The name Windows is given: what the ANSI functions would make of the bytes, or, for the
// author's tool, each part between separators in UTF-8 where it is UTF-8.
std::wstring WidePath(const std::string& path) {
  if (!NamesInUtf8()) return win32::Widened(path, CP_ACP);
  std::wstring wide;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find_first_of("\\/", from);
    if (to == std::string::npos) to = path.size();
    const std::string_view part = std::string_view(path).substr(from, to - from);
    wide += win32::Widened(part, IsUtf8BeyondAscii(part) ? CP_UTF8 : CP_ACP);
    if (to < path.size()) wide += static_cast<wchar_t>(path[to]);
    from = to + 1;
  }
  return wide;
}

// A name Windows gave, in the program's strings: the ANSI code page's bytes, or the tool's UTF-8.
std::string FromWindows(const std::wstring& wide) {
  return NamesInUtf8() ? Utf8FromWide(wide) : win32::Narrowed(wide, CP_ACP);
}

DWORD Attributes(const std::string& path) {
  if (path.empty() || win32::HasNul(path)) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(WidePath(path).c_str());
}

win32::UniqueHandleObject OpenForReading(const std::string& path) {
  if (path.empty() || win32::HasNul(path)) {
    ::SetLastError(ERROR_INVALID_NAME);
    return win32::UniqueHandleObject(INVALID_HANDLE_VALUE);
  }
  return win32::UniqueHandleObject(::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

void NameFilesInUtf8() { NamesInUtf8() = true; }

void SetCommandLine(int argc, char** argv) {
  auto& args = Arguments();
  args.clear();
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
}

std::string ParamStr(int index) {
  if (index == 0) {
    const auto& hook = hooks::Current().moduleFileName;
    return hook ? hook() : FromWindows(win32::WideModuleFileName());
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
  DWORD n = ::GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::vector<wchar_t> buffer(n);
  n = ::GetCurrentDirectoryW(n, buffer.data());
  std::string folder = FromWindows(std::wstring(buffer.data(), n < buffer.size() ? n : 0));
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace platform

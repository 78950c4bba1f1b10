// The system services on Windows: the command line, the program's own file, files, the shell,
// the pause, the tick count and the version resource.
#include "platform/System.h"

#include <new>
#include <vector>

#include "platform/SystemHooks.h"
#include "platform/win32/Win32.h"

namespace win32 {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = n ? std::string(text, n) : "Fehler " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!result.empty() && static_cast<unsigned char>(result.back()) <= ' ') result.pop_back();
  return result;
}

}  // namespace win32

namespace platform {
namespace {

// The arguments as the C runtime split the ANSI command line for main().
std::vector<std::string>& Arguments() {
  static std::vector<std::string> args;
  return args;
}

std::string ModuleFileName() {
  std::vector<char> buffer(MAX_PATH);
  while (true) {
    DWORD n = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::string(buffer.data(), n);
    if (buffer.size() >= 32768) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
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

// Windows gives its texts in the user's language and the ANSI code page already.
void TakeUserLocale() {}
std::string AnsiFromSystem(std::string_view text) { return std::string(text); }
std::string TerminalText(std::string_view cp1252) { return std::string(cp1252); }

void SetCommandLine(int argc, char** argv) {
  auto& args = Arguments();
  args.clear();
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
}

std::string ParamStr(int index) {
  if (index == 0) {
    const auto& hook = hooks::Current().moduleFileName;
    return hook ? hook() : ModuleFileName();
  }
  const auto& args = Arguments();
  if (index < 0 || static_cast<std::size_t>(index) > args.size()) return {};
  return args[static_cast<std::size_t>(index) - 1];
}

int ParamCount() { return static_cast<int>(Arguments().size()); }

// FileExists itself is hookable (platform/system/SystemHooks.cpp); this is the system's answer.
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

// An extension has an association when a key of its name opens under HKEY_CLASSES_ROOT; an
// empty name opens HKEY_CLASSES_ROOT itself.
bool native::AssociationExists(const std::string& extension) {
  if (win32::HasNul(extension)) return false;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, extension.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  win32::UniqueKey owner(key);
  return true;
}

int native::ShellOpen(const std::string& file, const std::string& parameters,
                         const std::string& directory, int showCommand) {
  // A NUL inside a name would hand the shell a shorter, different target.
  if (win32::HasNul(file) || win32::HasNul(parameters) || win32::HasNul(directory))
    return ERROR_FILE_NOT_FOUND;
  HINSTANCE result = ::ShellExecuteA(nullptr, nullptr, file.c_str(), parameters.c_str(),
                                     directory.c_str(), showCommand);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

void native::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

std::uint32_t GetTickCount() { return ::GetTickCount(); }

std::optional<ProductVersion> GetProductVersion() {
  const std::string path = ModuleFileName();
  DWORD ignored = 0;
  DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> info(size);
  if (!::GetFileVersionInfoA(path.c_str(), 0, size, info.data())) return std::nullopt;
  void* block = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(info.data(), "\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  if (fixed->dwSignature != 0xFEEF04BD) return std::nullopt;
  return ProductVersion{fixed->dwProductVersionMS, fixed->dwProductVersionLS};
}

}  // namespace platform

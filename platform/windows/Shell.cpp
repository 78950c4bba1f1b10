// The shell on Windows, the pause and the tick count.
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/windows/Win32.h"

namespace platform {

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

}  // namespace platform

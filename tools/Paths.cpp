#include "tools/Paths.h"

#include "config/StartupPaths.h"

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

#else

fs::path PathOf(std::string_view utf8) { return fs::path(std::string(utf8)); }

std::string TextOf(const fs::path& path) { return path.string(); }

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

#endif

std::string MenuPath(const fs::path& path) { return TextOf(path); }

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

}  // namespace authoring

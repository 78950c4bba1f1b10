#include "config/StartupPaths.h"

#include "platform/System.h"

namespace config {
namespace {
std::size_t NamePartStart(const std::string& path) {
  const std::size_t sep = path.find_last_of("\\:");
  return sep == std::string::npos ? 0 : sep + 1;
}
}  // namespace

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NamePartStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(NamePartStart(path)); }

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < NamePartStart(name)) return name + ext;
  return name.substr(0, dot) + ext;
}

std::string ProgramFolder() { return ExtractFilePath(platform::ParamStr(0)); }

std::string StartupIniPathFor(const std::string& executablePath) {
  return ExtractFilePath(executablePath) + ChangeFileExt(ExtractFileName(executablePath), ".ini");
}

std::string StartupIniPath() { return StartupIniPathFor(platform::ParamStr(0)); }

bool DebugMode() { return platform::ParamStr(1) == "-d"; }

WindowHeights HeightsFor(bool debugMode) {
  return debugMode ? WindowHeights{556, 520} : WindowHeights{422, 380};
}

}  // namespace config

// The release programs for a disc (tools/Programs.h).
#include "tools/Programs.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace authoring {
namespace fs = std::filesystem;

std::string WindowsBuild(const fs::path& program) {
  std::ifstream file(program, std::ios::binary);
  std::array<unsigned char, 64> dos{};
  if (!file.read(reinterpret_cast<char*>(dos.data()), dos.size()) || dos[0] != 'M' ||
      dos[1] != 'Z') {
    return "";
  }
  const std::uint32_t peOffset = dos[60] | (dos[61] << 8) | (dos[62] << 16) |
                                 (static_cast<std::uint32_t>(dos[63]) << 24);
  std::array<unsigned char, 6> pe{};
  file.seekg(peOffset);
  if (!file.read(reinterpret_cast<char*>(pe.data()), pe.size()) || pe[0] != 'P' ||
      pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) {
    return "";
  }
  switch (pe[4] | (pe[5] << 8)) {
    case 0x014c: return "32-bit Windows";
    case 0x8664: return "64-bit Windows";
    default: return "";
  }
}

std::vector<ReleaseProgram> FindReleasePrograms(const fs::path& toolFolder) {
  const fs::path builds = toolFolder / ".." / "..";
  const fs::path own = toolFolder / ".." / "release";
  const struct {
    const char* name;
    std::vector<fs::path> folders;
  } wanted[] = {
      {"start.exe", {builds / "win32" / "release", own, builds / "win64" / "release", toolFolder}},
      {"start", {own, builds / "linux" / "release", toolFolder}},
  };
  std::vector<ReleaseProgram> found;
  for (const auto& w : wanted) {
    for (const fs::path& folder : w.folders) {
      std::error_code ec;
      const fs::path path = (folder / w.name).lexically_normal();
      if (!fs::is_regular_file(path, ec)) continue;
      ReleaseProgram p{w.name, path, "Linux", ""};
      if (p.name == "start.exe") {
        p.build = WindowsBuild(path);
        if (p.build.empty()) continue;  // a stray file of that name is no program for a disc
        p.note = p.build == "32-bit Windows"
                     ? "it runs on every Windows"
                     : "it runs on 64-bit Windows only; scripts/build win32 makes the one that "
                       "runs on every Windows";
      }
      found.push_back(p);
      break;
    }
  }
  return found;
}

}  // namespace authoring

// The menu programs that go on a disc: the release programs of the builds (stripped, their
// debug information kept beside them in the build), found from the tool's own folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace authoring {

struct ReleaseProgram {
  std::string name;             // "start.exe" or "start"
  std::filesystem::path path;   // where it was found
  std::string build;            // which build it is, for the author ("32-bit Windows", ...)
  std::string note;             // what the author should know of that build; may be empty
};

// The Windows build of a start.exe, from its file header: "32-bit Windows", "64-bit Windows",
// or "" for a file that is no Windows program.
std::string WindowsBuild(const std::filesystem::path& program);

// Looks for start.exe and start where a build puts them, seen from the folder of the tool
// (build/<target>/bin): the tool's own build's release/ folder and those of the builds beside
// it (build/win32, build/win64, build/linux), the 32-bit start.exe before the 64-bit one, as
// it runs on every Windows. Last, the tool's own folder, as in a folder of programs handed to
// an author. A program found nowhere is left out.
std::vector<ReleaseProgram> FindReleasePrograms(const std::filesystem::path& toolFolder);

}  // namespace authoring

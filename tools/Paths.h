// How the author's tool names and reaches files. Inside the tool a path is a
// std::filesystem::path and its text is UTF-8 on every system: on Windows the command line is
// taken as Windows gives it, in UTF-16, and every file is reached in UTF-16 through here or
// through the menu's own file functions (platform/System.h, told so by NameFilesInUtf8), so a
// folder may hold any name Explorer shows. On Linux a path's text is its bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/System.h"

namespace authoring {

// A text of the tool (an argument, a name it made) as a path, and back; never through the C
// runtime's locale, which on Windows would take the bytes as Latin-1.
std::filesystem::path PathOf(std::string_view utf8);
std::string TextOf(const std::filesystem::path& path);

// The path as the menu's own file functions (the INI reader, the picture loader) take it.
std::string MenuPath(const std::filesystem::path& path);
// The menu program in the CD's root that reads `iniName`, as its ParamStr(0) names it when
// autorun starts it there ("\" between folders).
std::string MenuProgramPath(const std::filesystem::path& root, const std::string& iniName);

platform::ReadStatus ReadFile(const std::filesystem::path& path, std::string& bytes);
// The file's bytes a piece at a time, as platform::ReadFileInPieces.
platform::ReadStatus ReadFileInPieces(const std::filesystem::path& path,
                                      const std::function<bool(std::string_view)>& take);
// fopen's modes ("rb", "wb"); nullptr and errno set when the file cannot be opened.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);
// A descriptor to read the file from, never through a link; -1 and errno set.
int OpenForReading(const std::filesystem::path& path);
// The path as libisofs takes it: its bytes on Linux; for its Windows build
// (scripts/build-isofs-win), which reaches the file in UTF-16, "/" and the path in UTF-8 with
// "/" between folders ("/C:/Users/J\u00fcrgen/CD/start.ini").
std::string IsoPath(const std::filesystem::path& path);

// What a file is at a moment, to tell whether it changed: kind, size, identity (where the system
// has one) and time of its last change.
struct FileStamp {
  bool regular = false;
  std::uint64_t size = 0, id = 0;
  std::int64_t seconds = 0, nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// Of an open file, and of the path itself (a link not followed); false when the system says
// nothing.
bool StampOf(int fd, FileStamp& stamp);
bool StampOf(const std::filesystem::path& path, FileStamp& stamp);

}  // namespace authoring

// How the author's tool names and reaches files. Inside the tool a path is a
// std::filesystem::path and its text is UTF-8 on every system: on Windows the command line is
// taken as Windows gives it, in UTF-16, and every file is reached in UTF-16 through here or
// through the menu's own file functions (platform/System.h, told so by NameFilesInUtf8), so a
// folder may hold any name Explorer shows. On Linux a path's text is its bytes.
#pragma once

#include <cstdio>
#include <filesystem>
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
// fopen's modes ("rb", "wb"); nullptr and errno set when the file cannot be opened.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace authoring

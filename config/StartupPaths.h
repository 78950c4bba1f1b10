// Where the program finds itself and its start-up configuration file, and whether it runs in
// debug mode. Paths are in Windows syntax ("\" between folders) on every system.
#pragma once

#include <string>

namespace config {

// The folder part of a path, up to and including its last "\" or drive colon; empty when it
// has neither.
std::string ExtractFilePath(const std::string& path);
// The part after the last "\" or drive colon.
std::string ExtractFileName(const std::string& path);
// `name` with its last extension (from the last "." of its file-name part) replaced by `ext`,
// or with `ext` appended when that part has no ".".
std::string ChangeFileExt(const std::string& name, const std::string& ext);

// The folder of the running executable, with its trailing backslash.
std::string ProgramFolder();
// The start-up configuration file that belongs to an executable: beside it, named after it
// with the extension ".ini" (D:\START.EXE gives D:\START.ini).
std::string StartupIniPathFor(const std::string& executablePath);
// The start-up configuration file of the running executable.
std::string StartupIniPath();
// True exactly when the first command-line argument is "-d". Evaluated anew at every call.
bool DebugMode();

// The heights of the main window and the sub-menu: the debug strip at their bottom shows only
// in debug mode.
struct WindowHeights {
  int Main;
  int Viewer;
};
WindowHeights HeightsFor(bool debugMode);

}  // namespace config

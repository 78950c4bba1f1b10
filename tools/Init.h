// The new CD folder that `cdstart init` writes: a start-up file and a sub-menu whose comments
// explain every key, the licence terms, the folders for the demo and the additional software,
// the autorun files for Windows and for Linux desktops, and the menu programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/Programs.h"

namespace authoring {

struct NewCd {
  std::vector<std::string> written;  // below the folder, "/" between folders
  std::vector<ReleaseProgram> copied;  // the menu programs copied onto it
  std::string error;                 // why nothing (or not all) was written
};

// Writes into `dir`, which must be missing or empty (else nothing is written), and copies the
// menu programs given (FindReleasePrograms) to its root.
NewCd WriteNewCd(const std::filesystem::path& dir, const std::vector<ReleaseProgram>& programs);

// The autorun files a new CD gets, and a disc image where the CD lacks them: Windows' (CR LF)
// and the one Linux desktops offer to run. `label` (Windows-1252) is the name Explorer gives
// the drive, and "`label` starten" the line of Windows' AutoPlay prompt; none when it is empty.
std::string AutorunInf(const std::string& label);

// The title of a new CD, and its autorun.inf's label.
inline constexpr char kNewCdTitle[] = "Meine Produkt-CD";
std::string AutorunScript();

// Copies a menu program to `to`, executable for everyone (the disc keeps the bits); "" or why not.
std::string CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace authoring

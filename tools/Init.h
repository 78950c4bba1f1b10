// The new CD folder that `cdstart init` writes: a start-up file and a sub-menu whose comments
// explain every key, the licence terms, the folders for the demo and the additional software,
// the autorun files for Windows and for Linux desktops, and the menu programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace authoring {

struct NewCd {
  std::vector<std::string> written;  // below the folder, "/" between folders
  std::vector<std::string> copied;   // the programs found in the programs folder
  std::string error;                 // why nothing (or not all) was written
};

// Writes into `dir`, which must be missing or empty (else nothing is written). The menu
// programs ("start.exe", "start") are copied from `programs` where they are found there.
NewCd WriteNewCd(const std::filesystem::path& dir, const std::filesystem::path& programs);

}  // namespace authoring

// `cdstart fix`: the menu's INI files rewritten into what the menu reads as meant: Windows-1252,
// CR LF line ends, no byte-order mark. Nothing but the encoding and the line ends changes, and
// each rewritten file keeps a backup beside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/Checker.h"

namespace authoring {

struct Rewritten {
  std::string bytes;                 // the file as the menu expects it
  std::vector<std::string> changes;  // what changed, in English (UTF-8); empty when nothing
};

Rewritten RewriteIni(std::string_view bytes);

struct FixedFile {
  std::string file;    // below the root, "/" between folders, as the disc spells it
  std::vector<std::string> changes;
  std::string backup;  // below the root; empty when the file was left as it was
  std::string error;   // why it could not be rewritten
};

// The start-up file and the sub-menu's file that the menu would read from the CD at `root`.
std::vector<FixedFile> FixCd(const std::filesystem::path& root, const CheckOptions& options);

}  // namespace authoring

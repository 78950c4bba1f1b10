// The checks of an INI file as a file: whether the menu can read it, in which encoding it is
// saved, and which of its sections, keys and lines the menu never reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "tools/check/IniLayout.h"
#include "tools/check/Run.h"

namespace authoring {

struct LoadedIni {
  std::string file;  // as shown
  std::filesystem::path native;
  IniLayout layout;
  // Of the text the reader works on: whether it starts with a UTF-8 byte-order mark and the
  // mark hides a section header on line 1; whether it holds LF and CR LF line ends; whether
  // all of it looks like UTF-8 (LooksLikeUtf8).
  bool bom = false, bomHidesHeader = false;
  bool lf = false, crLf = false;
  bool utf8 = false;
};

// Reads the file `asked` for, found as `entry`, and checks its name and its encoding; nothing
// when it cannot be read.
std::optional<LoadedIni> LoadIni(CheckRun& run, const DiscEntry& entry, const std::string& asked);

// Against the keys the menu reads from the file (`reads`, in the reading order): what stands
// where the menu never looks, values longer than the menu reads, texts that show otherwise
// than they are written (the file's encoding, a comment after a value).
void CheckReadKeys(CheckRun& run, const LoadedIni& ini,
                   const std::vector<config::SettingRead>& reads);

}  // namespace authoring

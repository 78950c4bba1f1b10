// The checker behind `cdstart check`: reads a CD folder as the menu will read the pressed CD
// and tells the author, before the CD is burned, of every entry that would refuse, fail or not
// do what it seems, each finding with its file and line.
//
// The menu is assumed to start with the CD's root as its current folder (autorun does that),
// which is where names without a folder are looked up.
#pragma once

#include <filesystem>
#include <string>

#include "tools/check/CdFolder.h"
#include "tools/check/Report.h"

namespace authoring {

struct CheckOptions {
  std::string iniName = "start.ini";  // the start-up file, below the CD's root
  // Whether the main window's texts are measured with its own windows and fonts (LayoutChecks.h),
  // which needs a GUI back-end that can make windows.
  bool measureLayout = false;
  AddedFiles added;  // what a disc image adds at the root, checked as if the folder had it
};

// The menu program that reads `iniName`, without extension: "start" for "start.ini".
std::string ProgramName(const std::string& iniName);
// The start-up file of a menu program ("TaxoPlan.exe" reads "TaxoPlan.ini"); a name that is
// no program's stays as it is.
std::string IniNameOf(const std::string& name);

CheckReport CheckCd(const std::filesystem::path& root, const CheckOptions& options);

}  // namespace authoring

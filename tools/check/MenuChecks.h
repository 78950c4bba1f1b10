// The checks of the two windows' settings: the main window's start-up file with its entries,
// switches, picture, demo installer and licence link, and the sub-menu's file.
#pragma once

#include <string>

#include "tools/check/CdFolder.h"
#include "tools/check/IniChecks.h"
#include "tools/check/Run.h"

namespace authoring {

void CheckMainWindow(CheckRun& run, const LoadedIni& ini);

// The sub-menu read from `file` in `folder` ("Viewer" or "Zusatzsoftware") below the root.
void CheckSubMenu(CheckRun& run, const std::string& folder, const DiscEntry& file);

}  // namespace authoring

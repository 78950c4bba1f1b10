// The checks of what the main window shows as written, measured by the menu itself: its
// windows made as start-up makes them, on the GUI back-end and its fonts, and each text
// measured by the back-end's own label rules. A title wider than the window is cut at its edge;
// a caption whose wrapped lines need more rows than the wrap rule gives its slot loses lines.
#pragma once

#include <filesystem>
#include <string>

#include "tools/check/IniChecks.h"
#include "tools/check/Run.h"

namespace authoring {

// Needs a GUI back-end that can make windows (a display on X11). `ini` is the start-up file as
// loaded; `iniName` the name the menu program reads.
void CheckLayout(CheckRun& run, const LoadedIni& ini, const std::string& iniName);

}  // namespace authoring

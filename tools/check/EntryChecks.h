// The checks of one menu entry that both windows share: what the count makes of it, how its
// texts show an "&", and what a click on it does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "launch/NeedfulThings.h"
#include "tools/check/IniChecks.h"
#include "tools/check/Run.h"

namespace authoring {

// The six entry sections ("BUTTON1", "ButtON2", ...) as the reader asks for them.
std::vector<std::string> EntrySections(const std::vector<config::SettingRead>& reads);

EntryReport Launching(const char* window, const std::string& entry, const std::string& file,
                      int line, const std::string& name, const launch::LaunchPlan& plan);

// What the count makes of entry i, the same in both windows: an entry configured beyond the
// count, shown but not tracked, tracked but empty or without a name. True when the entry is
// tracked and configured, so that its texts and its target are checked next.
bool CheckCounted(CheckRun& run, const LoadedIni& ini, int i, const std::string& section,
                  const config::MenuEntrySettings& e, const std::string& count, int shown,
                  int tracked);

// `shown` is the text as the window hands it to the label; `firstDoubled` says the window
// doubles its first "&".
void CheckMnemonics(CheckRun& run, const std::string& file, int line, const std::string& what,
                    const std::string& value, const std::string& shown, bool firstDoubled);

// A help text longer than the `window`'s help line shows: its first `cut` characters.
void CheckHelpCut(CheckRun& run, const std::string& file, int line, const std::string& help,
                  const char* window, std::size_t cut);

// What the target check and the shell make of the entry's composed target: fills its answer
// and message and adds the findings at its line.
void CheckTargetOf(CheckRun& run, EntryReport& r, bool subMenu, const std::string& pfad,
                   const std::string& datei, const std::string& subMenuFolder = {});

}  // namespace authoring

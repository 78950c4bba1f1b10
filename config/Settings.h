// The settings records: what the start-up configuration file and the sub-menu's "viewer.ini"
// say, all as strings. Each record exists once for the whole run, every string empty at the
// start.
//
// Reading rule: the keys are read in a fixed order, each read passing the field's current
// value as the default. A key missing from the file therefore leaves its field as it was: empty
// at the first read, the previous value at every later one; a key present with nothing after
// "=" empties its field. All six entries are read whatever "Anzahl" says.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/IniFile.h"

namespace config {

// One menu entry; the field names are the key names.
struct MenuEntrySettings {
  std::string Name;       // caption
  std::string Pfad;       // folder of the target, below ProgramFolder
  std::string Datei;      // file or web address, on the main window optionally with parameters
  std::string Hilfstext;  // help line
};

// The start-up configuration file. Info and Year are read and used for nothing.
struct MainSettings {
  std::string Back, Hotline, Tel, Mail, Header, Header2, Info, Version, Year, ViewerSwitch,
      DemoSwitch, Anzahl;
  std::array<MenuEntrySettings, 6> Entries;
};

// A "viewer.ini".
struct SubMenuSettings {
  std::string Anzahl;
  std::array<MenuEntrySettings, 6> Entries;
};

MainSettings& TheMainSettings();
SubMenuSettings& TheSubMenuSettings();

// The 36 reads of the start-up configuration file, in order.
void ReadMainSettings(const std::string& iniPath, MainSettings& s);
// The first of those reads alone ([BACK] back, the brand): the main window starts decoding the
// brand's picture with it before the windows are made, which is when the file is read in full.
std::string ReadBrandSetting(const std::string& iniPath);
// The 25 reads of a "viewer.ini", in order.
void ReadSubMenuSettings(const std::string& iniPath, SubMenuSettings& s);
// ProgramFolder + SubMenuFolder + "\viewer.ini" into TheSubMenuSettings().
void ReadViewerSettings();

// "Viewer" or "Zusatzsoftware": the folder below ProgramFolder of the sub-menu being shown.
void SetSubMenuFolder(const std::string& folder);
const std::string& SubMenuFolder();

// One read, with section and key spelled as the reader asks for them.
using SettingRead = IniRead;
// The reading orders that ReadMainSettings and ReadSubMenuSettings follow.
std::vector<SettingRead> MainSettingsReads();
std::vector<SettingRead> SubMenuSettingsReads();

// One line of "cdstart settings": Section/Key=value, the value with "\" written as "\\" and
// every byte below 0x20 or from 0x7F up as \xHH (upper-case hex).
std::string FormatSettingLine(const std::string& section, const std::string& key,
                              const std::string& value);

}  // namespace config

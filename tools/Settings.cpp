// cdstart settings [--viewer] FILE: what the menu reads from a start-up configuration file
// (or, with --viewer, from a "viewer.ini"), one line per read in the reading order, as on a
// first read. A missing file is no error: the menu then reads every value empty, and so does
// this.
#include "config/Settings.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"
#include "tools/Commands.h"
#include "tools/Console.h"

int RunSettings(int argc, char** argv) {
  bool viewer = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--viewer" && !viewer) {
      viewer = true;
    } else if (!file && !arg.starts_with("-")) {
      file = argv[i];
    } else {
      file = nullptr;
      break;
    }
  }
  if (!file) {
    authoring::Print(stderr, "usage: cdstart settings [--viewer] FILE\n");
    return 2;
  }
  const std::vector<config::SettingRead> reads =
      viewer ? config::SubMenuSettingsReads() : config::MainSettingsReads();
  const config::TIniFile ini(file, reads);
  for (const config::SettingRead& r : reads) {
    authoring::Print(stdout, config::FormatSettingLine(r.Section, r.Key, ini.ReadString(r.Section, r.Key, "")) + "\n");
  }
  return 0;
}

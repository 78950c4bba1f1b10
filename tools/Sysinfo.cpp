// cdstart sysinfo: the fifteen rows of the "Information" dialog as "caption: value" lines, as
// the dialog would fill them at this moment (the uptime as a time of day), so that a support
// hotline can ask a user for them without the menu's debug mode. Texts are written as the
// dialog holds them, in Windows-1252.
#include "platform/SysInfo.h"

#include <cstdio>
#include <string>

#include "sysinfo/About.h"
#include "sysinfo/InfoRows.h"
#include "tools/Commands.h"

int RunSysinfo(int argc, char** /*argv*/) {
  if (argc > 1) {
    std::fputs("usage: cdstart sysinfo\n", stderr);
    return 2;
  }
  for (const auto& [caption, value] : sysinfo::FillRows(GatherFacts(), platform::FormatLongTime)) {
    const std::string line = caption + ": " + value + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

// cdstart sysinfo: the fifteen rows of the "Information" dialog as "caption: value" lines, as
// the dialog would fill them at this moment (the uptime as a time of day), so that a support
// hotline can ask a user for them without the menu's debug mode. Texts are written as the
// terminal's locale expects them.
#include "platform/SysInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Codepage.h"
#include "platform/System.h"
#include "sysinfo/About.h"
#include "sysinfo/InfoRows.h"
#include "tools/Commands.h"
#include "tools/Console.h"

int RunSysinfo(int argc, char** /*argv*/) {
  if (argc > 1) {
    authoring::Print(stderr, "usage: cdstart sysinfo\n");
    return 2;
  }
#ifdef _WIN32
  const bool screen = true;
#else
  // Over a remote shell there may be no X display: the two screen rows stay empty then.
  const char* display = std::getenv("DISPLAY");
  const bool screen = display && *display;
#endif
  auto rows = sysinfo::FillRows(GatherFacts(screen), platform::FormatLongTime);
  if (!screen) {
    rows[9].second.clear();
    rows[10].second.clear();
  }
  for (const auto& [caption, value] : rows) {
#ifdef _WIN32
    // UTF-8, which Print shows in the console's own characters.
    const std::string line = platform::Utf8FromAnsi(caption + ": " + value + "\n");
#else
    const std::string line = platform::TerminalText(caption + ": " + value + "\n");
#endif
    authoring::Print(stdout, line);
  }
  return 0;
}

#include "app/Startup.h"

#include "app/Windows.h"
#include "config/StartupPaths.h"
#include "platform/System.h"
#include "platform/Vcl.h"

namespace app {

int Start(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  platform::TakeUserLocale();
  // A second start of the same CD's menu (a double click, autorun and a click) shows the first.
  if (!vcl::Application.ClaimInstance(config::ProgramFolder())) return 0;
  CreateWindows(config::DebugMode());
  vcl::Application.Run();
  ReleaseWindows();
  return 0;
}

}  // namespace app

#include "app/Startup.h"

#include "app/Windows.h"
#include "config/StartupPaths.h"
#include "platform/System.h"
#include "platform/Vcl.h"

namespace app {

int Start(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  platform::TakeUserLocale();
  CreateWindows(config::DebugMode());
  vcl::Application.Run();
  ReleaseWindows();
  return 0;
}

}  // namespace app

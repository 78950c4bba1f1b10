#include "app/Startup.h"

#include "config/StartupPaths.h"
#include "mainmenu/MainForm.h"
#include "platform/System.h"
#include "platform/Vcl.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"

namespace app {

int Start(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  // The framework is ready before the first message box, which carries the program's title.
  vcl::Application.Initialize();
  if (!platform::FileExists(config::StartupIniPath())) {
    vcl::ShowMessage("ACHTUNG - ini-Datei nicht gefunden!");
  }
  vcl::Application.CreateForm(Main);
  vcl::Application.CreateForm(AboutForm);
  vcl::Application.CreateForm(ViewerForm);
  const config::WindowHeights h = config::HeightsFor(config::DebugMode());
  Main->SetHeight(h.Main);
  ViewerForm->SetHeight(h.Viewer);
  vcl::Application.Run();
  ViewerForm.reset();
  AboutForm.reset();
  Main.reset();
  return 0;
}

}  // namespace app

#include "app/Windows.h"

#include "config/StartupPaths.h"
#include "mainmenu/MainForm.h"
#include "platform/System.h"
#include "platform/Vcl.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"

namespace app {

void CreateWindows(bool debug) {
  vcl::Application.Initialize();
  if (!platform::FileExists(config::StartupIniPath())) {
    vcl::ShowMessage("ACHTUNG - ini-Datei nicht gefunden!");
  }
  vcl::Application.CreateForm(Main);
  vcl::Application.CreateForm(AboutForm);
  vcl::Application.CreateForm(ViewerForm);
  const config::WindowHeights h = config::HeightsFor(debug);
  Main->SetHeight(h.Main);
  ViewerForm->SetHeight(h.Viewer);
}

void ReleaseWindows() {
  ViewerForm.reset();
  AboutForm.reset();
  Main.reset();
}

}  // namespace app

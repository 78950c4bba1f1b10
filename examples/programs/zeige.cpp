// The sample CD's stand-in for an installer: it shows how it was started (its parameters and
// working folder) in a message box, so a CD author can see what the menu handed over.
#include <string>

#include "platform/System.h"
#include "platform/Vcl.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  vcl::Application.Initialize();
  std::string text = "Gestartet: " + platform::ParamStr(0) + "\r\nParameter:";
  for (int i = 1; i <= platform::ParamCount(); ++i) text += " [" + platform::ParamStr(i) + "]";
  text += "\r\nArbeitsverzeichnis: " + platform::CurrentFolder();
  vcl::ShowMessage(text);
  return 0;
}

// Seams for the system services that the headless back-end fakes. A hook that is set answers
// in place of the operating system. The menu itself never sets one; tests do, and so does the
// author's tool (cdstart preview), which shows the windows as a program in the CD's folder
// would (moduleFileName) and takes down the texts of their message boxes instead of showing
// them (messageBox).
#pragma once

#include <functional>
#include <string>

namespace platform::hooks {

struct Hooks {
  std::function<bool(const std::string&)> fileExists;
  std::function<bool(const std::string&)> associationExists;
  std::function<int(const std::string&, const std::string&, const std::string&, int)> shellOpen;
  std::function<void(unsigned)> sleep;
  // The running executable's full path, in Windows syntax (ParamStr(0)).
  std::function<std::string()> moduleFileName;
  // Takes the text of a ShowMessage box in place of showing it; the box counts as dismissed
  // when the hook returns.
  std::function<void(const std::string&)> messageBox;
};

Hooks& Current();

}  // namespace platform::hooks

namespace platform::native {
// The operating system's own answers, behind the hookable functions of System.h.
bool FileExists(const std::string& path);
bool AssociationExists(const std::string& extension);
int ShellOpen(const std::string& file, const std::string& parameters,
                 const std::string& directory, int showCommand);
void Sleep(unsigned milliseconds);
}  // namespace platform::native

// Test seams for the system services that the headless back-end fakes. A hook that is set
// answers in place of the operating system; production code never sets one.
#pragma once

#include <functional>
#include <string>

namespace platform::hooks {

struct Hooks {
  std::function<bool(const std::string&)> fileExists;
  std::function<bool(const std::string&)> associationExists;
  std::function<int(const std::string&, const std::string&, const std::string&, int)> shellExecute;
  std::function<void(unsigned)> sleep;
  // The running executable's full path, in Windows syntax (ParamStr(0)).
  std::function<std::string()> moduleFileName;
};

Hooks& Current();

}  // namespace platform::hooks

namespace platform::native {
// The operating system's own answers, behind the hookable functions of System.h.
bool FileExists(const std::string& path);
bool AssociationExists(const std::string& extension);
int ShellExecute(const std::string& file, const std::string& parameters,
                 const std::string& directory, int showCommand);
void Sleep(unsigned milliseconds);
}  // namespace platform::native

// The shell and the pause as every system shares them: a test's hook answers where one is set,
// else the system does (platform::native).
#include "platform/System.h"
#include "platform/SystemHooks.h"

namespace platform {

bool AssociationExists(const std::string& extension) {
  auto& h = hooks::Current();
  return h.associationExists ? h.associationExists(extension) : native::AssociationExists(extension);
}

int ShellOpen(const std::string& file, const std::string& parameters,
                 const std::string& directory, int showCommand) {
  auto& h = hooks::Current();
  return h.shellOpen ? h.shellOpen(file, parameters, directory, showCommand)
                        : native::ShellOpen(file, parameters, directory, showCommand);
}

void Sleep(unsigned milliseconds) {
  auto& h = hooks::Current();
  if (h.sleep) {
    h.sleep(milliseconds);
  } else {
    native::Sleep(milliseconds);
  }
}

}  // namespace platform

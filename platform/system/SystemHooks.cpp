#include "platform/SystemHooks.h"

#include "platform/System.h"

namespace platform {
namespace hooks {
Hooks& Current() {
  static Hooks hooks;
  return hooks;
}
}  // namespace hooks

bool FileExists(const std::string& path) {
  auto& h = hooks::Current();
  return h.fileExists ? h.fileExists(path) : native::FileExists(path);
}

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

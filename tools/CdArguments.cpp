#include "tools/CdArguments.h"

#include <string_view>

#include "tools/Paths.h"

namespace authoring {

bool TakeCdArgument(int argc, char** argv, int& i, CdArguments& a) {
  const std::string_view arg = argv[i];
  if ((arg == "--ini" || arg == "--program") && i + 1 < argc) {
    a.options.iniName = IniNameOf(argv[++i]);
    return !a.options.iniName.empty();
  }
  if (a.root.empty() && !arg.empty() && !arg.starts_with("-")) {
    a.root = PathOf(argv[i]);
    return true;
  }
  return false;
}

}  // namespace authoring

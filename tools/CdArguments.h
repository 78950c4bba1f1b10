// The arguments that the commands reading a CD folder share: the start-up file by its name
// (--ini NAME) or by its program's (--program NAME.exe), and the CD folder itself.
#pragma once

#include <filesystem>

#include "tools/check/Checker.h"

namespace authoring {

struct CdArguments {
  CheckOptions options;
  std::filesystem::path root;
};

// Takes argv[i], and its value after it, when it is one of those arguments (moving i past
// them); false when it is none of them.
bool TakeCdArgument(int argc, char** argv, int& i, CdArguments& a);

}  // namespace authoring

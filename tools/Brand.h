// The author's own menu programs: the version, the texts Explorer shows and the icon that
// `cdstart brand` gives the CD's start.exe, the version and product name it gives the Linux
// start (platform/VersionBlock.h), and what `check` and `report` read back from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/VersionInfo.h"

namespace authoring {

// What the author asks for. The texts are UTF-8; a missing one keeps the program's own.
struct BrandRequest {
  VersionNumbers version{};
  std::optional<std::string> product, company, description, copyright;
  std::vector<IconImage> icon;  // empty: the program keeps its icon
};

// Rewrites the program in memory and reads the result back; "" or why nothing was done.
struct Branded {
  std::string error;
  bool signatureRemoved = false;
};
Branded BrandWindowsProgram(std::string& program, const BrandRequest& r);
Branded BrandLinuxProgram(std::string& program, const BrandRequest& r);

// What a program on the CD carries.
struct ProgramBrand {
  std::string error;    // why it could not be read
  std::string version;  // "27.1.0.3"; empty when it carries none
  std::string product;  // UTF-8; may be empty
  bool isSigned = false;
};
ProgramBrand ReadWindowsBrand(std::string_view program);
ProgramBrand ReadLinuxBrand(std::string_view program);

// "version 27.1.0.3, product "Praxisverwaltung"", for the author; "" when it carries none.
std::string DescribeBrand(const ProgramBrand& b);

}  // namespace authoring

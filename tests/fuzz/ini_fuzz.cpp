// The INI reader over arbitrary file bytes: every read the two menus make, in their order, on
// one index (the way TIniFile asks), then a few names that only a damaged file would match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/IniFile.h"
#include "config/Settings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Read(const config::IniIndex& index, std::string_view bytes, std::string_view section,
          std::string_view key) {
  const auto value = index.Find(section, key);
  const std::string answer = config::ReadProfileString(bytes, section, key, "default ");
  Check(answer.size() <= config::kMaxValueLength);
  if (value) {
    Check(answer == value->substr(0, config::kMaxValueLength));
  } else {
    Check(answer == "default");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = config::ProfileText(std::string(bytes));
  const config::IniIndex index(text);
  for (const auto& read : config::MainSettingsReads()) Read(index, bytes, read.Section, read.Key);
  for (const auto& read : config::SubMenuSettingsReads()) Read(index, bytes, read.Section, read.Key);
  Read(index, bytes, "", "");
  Read(index, bytes, " BUTTONS ", " Anzahl ");
  Read(index, bytes, "BACK\t", "back");
  return 0;
}

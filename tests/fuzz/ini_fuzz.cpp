// The INI reader over arbitrary file bytes: every read the two menus make, in their order, on
// one index (the way TIniFile asks), then the one-read entry point with names that only a
// damaged file would match.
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

// A value found is a piece of the text it was found in.
void Find(const config::IniIndex& index, const std::string& text, std::string_view section,
          std::string_view key) {
  const auto value = index.Find(section, key);
  if (value && !value->empty()) {
    Check(value->data() >= text.data() && value->data() + value->size() <= text.data() + text.size());
  }
}

void ReadOnce(std::string_view bytes, std::string_view section, std::string_view key) {
  const std::string answer = config::ReadProfileString(bytes, section, key, "default ");
  Check(answer.size() <= config::kMaxValueLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = config::ProfileText(std::string(bytes));
  const config::IniIndex index(text);
  for (const auto& read : config::MainSettingsReads()) Find(index, text, read.Section, read.Key);
  for (const auto& read : config::SubMenuSettingsReads()) Find(index, text, read.Section, read.Key);
  ReadOnce(bytes, "", "");
  ReadOnce(bytes, " BUTTONS ", " Anzahl ");
  ReadOnce(bytes, "BACK\t", "back");
  return 0;
}

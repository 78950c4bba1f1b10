// The INI reader over arbitrary file bytes: every read the two menus make, in their order, by
// one reader (the way TIniFile asks), fed the bytes whole and in pieces of sizes taken from
// the bytes themselves; then single reads, with names that only a damaged file would match.
// Whatever the pieces, and whether a read is made alone or among the others, the answers agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"
#include "config/Settings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> Answers(const std::vector<config::IniRead>& reads, std::string_view bytes,
                                 bool inPieces) {
  config::ProfileReader reader(reads);
  std::size_t at = 0;
  while (at < bytes.size() && !reader.Done()) {
    const std::size_t piece = inPieces ? 1 + static_cast<unsigned char>(bytes[at]) % 7 : bytes.size();
    reader.Take(bytes.substr(at, piece));
    at += piece;
  }
  reader.Finish();
  std::vector<std::string> answers;
  for (const auto& r : reads) {
    answers.push_back(reader.Answer(r.Section, r.Key, "default "));
    Check(answers.back().size() <= config::kMaxValueLength);
  }
  return answers;
}

void Agree(const std::vector<config::IniRead>& reads, std::string_view bytes) {
  const std::vector<std::string> whole = Answers(reads, bytes, false);
  Check(whole == Answers(reads, bytes, true));
  for (std::size_t i = 0; i < reads.size(); i += 7) {
    Check(config::ReadProfileString(bytes, reads[i].Section, reads[i].Key, "default ") == whole[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Agree(config::MainSettingsReads(), bytes);
  Agree(config::SubMenuSettingsReads(), bytes);
  Agree({{"", ""}, {" BUTTONS ", " Anzahl "}, {"BACK\t", "back"}}, bytes);
  return 0;
}

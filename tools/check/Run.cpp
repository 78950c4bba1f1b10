#include "tools/check/Run.h"

namespace authoring {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string CaseNote(const DiscEntry& e, const std::string& asked) {
  if (!e.caseDiffers) return {};
  return "the letter case differs: the menu asks for " + Quoted(asked) + ", the CD has " +
         Quoted(e.onDisc) + "; the menu finds it whatever the case, on Windows and on Linux";
}

void CheckRun::CheckCase(const std::string& file, int line, const DiscEntry& e,
                         const std::string& asked) {
  std::string note = CaseNote(e, asked);
  if (!note.empty()) Add(file, line, Severity::Note, std::move(note));
}

}  // namespace authoring

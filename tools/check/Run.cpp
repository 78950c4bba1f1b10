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

namespace {

// A message but for what it quotes ("...", [...]) and its numbers: what findings of one kind
// share.
std::string Shape(const std::string& message) {
  std::string shape;
  char closing = 0;
  for (const char c : message) {
    if (closing) {
      if (c == closing) closing = 0;
      continue;
    }
    if (c == '"' || c == '[') {
      closing = c == '"' ? '"' : ']';
      shape += c;
    } else if (c < '0' || c > '9') {
      shape += c;
    }
  }
  return shape;
}

}  // namespace

void CheckRun::Add(const std::string& file, int line, Severity s, std::string message) {
  Kind& kind = kinds_[file + '\0' + SeverityName(s) + '\0' + Shape(message)];
  if (++kind.count > kAlikeTold) return;
  if (kind.count == 1) kind = {1, file, s, message};
  report.findings.push_back({file, line, s, std::move(message)});
}

void CheckRun::Summarise() {
  for (const auto& [key, kind] : kinds_) {
    if (kind.count <= kAlikeTold) continue;
    const int more = kind.count - kAlikeTold;
    report.findings.push_back(
        {kind.file, 0, kind.severity,
         std::to_string(more) + " more like " + Quoted(kind.first) + ", not told one by one",
         more});
  }
  kinds_.clear();
}

void CheckRun::CheckCase(const std::string& file, int line, const DiscEntry& e,
                         const std::string& asked) {
  std::string note = CaseNote(e, asked);
  if (!note.empty()) Add(file, line, Severity::Note, std::move(note));
}

}  // namespace authoring

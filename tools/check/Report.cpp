#include "tools/check/Report.h"

#include <algorithm>

#include "platform/Codepage.h"
#include "tools/Text.h"

namespace authoring {
namespace {

std::string Location(const std::string& file, int line) {
  if (file.empty()) return "CD";
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

const char* SeverityName(Severity s) {
  switch (s) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "note";
}

int CheckReport::Count(Severity s) const {
  int n = 0;
  for (const Finding& f : findings) n += f.severity == s ? (f.alike > 0 ? f.alike : 1) : 0;
  return n;
}

int ExitCode(const CheckReport& report, bool strict) {
  const bool fails =
      report.Count(Severity::Error) > 0 || (strict && report.Count(Severity::Warning) > 0);
  return fails ? 1 : 0;
}

std::string FormatText(const CheckReport& report) {
  std::string out = "What the systems start from the CD:\n";
  if (report.disc.empty()) out += "  nothing\n";
  for (const std::string& d : report.disc) out += "  " + d + "\n";
  out += "\nEntries the menu tracks (paths as on a CD in drive D:):\n";
  if (report.entries.empty()) out += "  none\n";
  for (const EntryReport& e : report.entries) {
    const bool slot = !e.entry.empty() && e.entry[0] >= '1' && e.entry[0] <= '6';
    const std::string what = slot                   ? "entry " + e.entry
                             : e.entry == "licence" ? "licence link"
                                                    : e.entry + " entry";
    out += Location(e.file.empty() ? report.startupFile : e.file, e.line) + ": " + e.window + ", " +
           what + (e.name.empty() ? "" : " \"" + e.name + "\"") + "\n";
    if (e.entry == "sub-menu") {
      if (!e.target.empty()) out += "    file        " + e.target + "\n";
    } else {
      out += "    folder      " + (e.folder.empty() ? std::string("(none)") : e.folder) + "\n";
      out += "    target      " + e.target + "\n";
      out +=
          "    parameters  " + (e.parameters.empty() ? std::string("(none)") : e.parameters) + "\n";
    }
    out += "    check       " + e.answer + "\n";
    if (!e.message.empty()) out += "    message     \"" + e.message + "\"\n";
  }
  out += "\nFindings:\n";
  if (report.findings.empty()) out += "  none\n";
  for (const Finding& f : report.findings) {
    out += Location(f.file, f.line) + ": " + SeverityName(f.severity) + ": " + f.message + "\n";
  }
  const auto count = [&report](Severity s, const char* one, const char* many) {
    const int n = report.Count(s);
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  out += "\n" + count(Severity::Error, "error", "errors") + ", " +
         count(Severity::Warning, "warning", "warnings") + ", " +
         count(Severity::Note, "note", "notes") + "\n";
  return platform::Utf8FromAnsi(out);
}

std::string FormatJson(const CheckReport& report) {
  std::string out = "{\n  \"startupFile\": " + JsonString(report.startupFile) +
                    ",\n  \"subMenuFile\": " + JsonString(report.subMenuFile) +
                    ",\n  \"programFolder\": " + JsonString(kShownProgramFolder) +
                    ",\n  \"disc\": [";
  for (std::size_t i = 0; i < report.disc.size(); ++i)
    out += std::string(i ? ", " : "") + JsonString(report.disc[i]);
  out += "],\n  \"entries\": [";
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const EntryReport& e = report.entries[i];
    out += std::string(i ? "," : "") + "\n    {\"window\": " + JsonString(e.window) +
           ", \"entry\": " + JsonString(e.entry) +
           ", \"file\": " + JsonString(e.file.empty() ? report.startupFile : e.file) +
           ", \"line\": " + std::to_string(e.line) + ", \"name\": " + JsonString(e.name) +
           ", \"folder\": " + JsonString(e.folder) + ", \"target\": " + JsonString(e.target) +
           ", \"parameters\": " + JsonString(e.parameters) +
           ", \"check\": " + JsonString(e.answer) + ", \"message\": " + JsonString(e.message) + "}";
  }
  out += std::string(report.entries.empty() ? "" : "\n  ") + "],\n  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out += std::string(i ? "," : "") + "\n    {\"file\": " + JsonString(f.file) +
           ", \"line\": " + std::to_string(f.line) +
           ", \"severity\": " + JsonString(SeverityName(f.severity)) +
           ", \"message\": " + JsonString(f.message) + "}";
  }
  out += std::string(report.findings.empty() ? "" : "\n  ") +
         "],\n  \"errors\": " + std::to_string(report.Count(Severity::Error)) +
         ",\n  \"warnings\": " + std::to_string(report.Count(Severity::Warning)) +
         ",\n  \"notes\": " + std::to_string(report.Count(Severity::Note)) + "\n}\n";
  return out;
}

}  // namespace authoring

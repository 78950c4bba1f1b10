// What `cdstart check` tells the author: the entries the menu tracks, each with what a click on
// it would do, and the findings, each with its file and line; written for a person or for a
// build pipeline.
//
// Paths the menu composes are shown as on a CD in drive D:, the way the user would read them in
// the menu's German messages.
#pragma once

#include <string>
#include <vector>

namespace authoring {

enum class Severity { Error, Warning, Note };
const char* SeverityName(Severity s);  // "error", "warning", "note"

struct Finding {
  std::string file;  // below the CD's root, "/" between folders; empty for the CD as a whole
  int line = 0;      // from 1; 0 when the finding concerns no one line
  Severity severity = Severity::Note;
  std::string message;  // English, quoting the menu's texts as it has them (Windows-1252)
  int alike = 0;        // for a summary: the findings of one kind it stands for
};

// Findings of one kind (one file, one severity, one message but for what it quotes) told one
// by one up to this many; the rest are counted in one summary.
inline constexpr int kAlikeTold = 5;

// One entry that the menu tracks, and what a click on it would do.
struct EntryReport {
  std::string window;  // "main window" or "sub-menu"
  std::string entry;   // "1" to "6", "demo", "sub-menu" or "licence"
  std::string file;
  int line = 0;
  std::string name;  // the caption as configured
  std::string folder, target, parameters;
  std::string answer;   // what the target check answers, in English
  std::string message;  // the German message the user sees when the entry fails, or empty
};

struct CheckReport {
  std::string startupFile;  // as the disc spells it, or as asked for when it is missing
  std::string subMenuFile;  // the "viewer.ini" the sub-menu reads, or empty
  std::vector<std::string> disc;  // what each system starts from the disc, in English
  std::vector<EntryReport> entries;
  std::vector<Finding> findings;  // by file (start-up file first), then line
  int Count(Severity s) const;
};

inline constexpr char kShownProgramFolder[] = "D:\\";

// 0 without errors, 1 with errors; with `strict` warnings count as errors (for build pipelines).
int ExitCode(const CheckReport& report, bool strict);

// The report for a person and for a build pipeline, both in UTF-8.
std::string FormatText(const CheckReport& report);
std::string FormatJson(const CheckReport& report);

}  // namespace authoring

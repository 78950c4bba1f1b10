// One check of a CD in progress: the CD folder it looks at and the report it fills. Every part
// of the checker adds its findings here; the whole CD's pass (Checker.cpp) sorts them at the end.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "tools/check/CdFolder.h"
#include "tools/check/Report.h"

namespace authoring {

struct CheckRun {
  explicit CheckRun(const std::filesystem::path& root, AddedFiles added = {})
      : cd(root, std::move(added)) {}

  // A finding; beyond the first few of its kind only counted (Summarise tells them).
  void Add(const std::string& file, int line, Severity s, std::string message);
  // One finding for each kind's findings beyond the first few.
  void Summarise();
  // A name found on the CD only by ignoring letter case: both menus find it, so it informs.
  void CheckCase(const std::string& file, int line, const DiscEntry& e, const std::string& asked);

  CdFolder cd;
  CheckReport report;

 private:
  struct Kind {
    int count = 0;
    std::string file;
    Severity severity = Severity::Note;
    std::string first;  // the first message of the kind
  };
  std::map<std::string, Kind> kinds_;
};

// The note for a name that the CD spells in another letter case than the menu asks for it, or
// empty.
std::string CaseNote(const DiscEntry& e, const std::string& asked);

std::string Quoted(const std::string& s);
// The menu's reader compares names without regard to the case of ASCII letters only.
std::string Lower(std::string s);
bool StartsWith(const std::string& s, const char* prefix);

}  // namespace authoring

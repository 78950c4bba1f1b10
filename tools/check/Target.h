// The verdict on one entry's target: what the menu's target check and then the shell make of
// the paths the menu composes, judged against what lies on the CD. A pure function of the
// composed paths and a view of the CD folder, so that each rule can be shown without a folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launch/NeedfulThings.h"
#include "tools/check/CdFolder.h"
#include "tools/check/Report.h"

namespace authoring {

// What lies at a path below the CD's root (Windows syntax, Windows-1252).
using CdView = std::function<DiscEntry(const std::string& relative)>;

struct TargetQuery {
  bool subMenu = false;       // the sub-menu's rule composed the paths, else the main window's
  launch::LaunchPlan plan;    // as composed, below kShownProgramFolder
  std::string pfad, datei;    // as configured
  std::string subMenuFolder;  // the sub-menu's folder below the root, for the sub-menu
};

// A finding about the entry, at the entry's own file and line.
struct Remark {
  Severity severity = Severity::Note;
  std::string message;
};

struct TargetVerdict {
  std::string answer;   // what the target check answers, in English
  std::string message;  // the German message the user sees when the entry fails, or empty
  std::vector<Remark> remarks;
};

TargetVerdict JudgeTarget(const TargetQuery& query, const CdView& cd);

// Where on the CD a composed target lies (below the root, Windows syntax), or nothing for a
// path outside the CD. Names without a folder are looked up in the current folder, the root.
std::optional<std::string> TargetOnCd(const launch::LaunchPlan& plan);

}  // namespace authoring

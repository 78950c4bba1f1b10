#include "tools/check/EntryChecks.h"

#include "tools/check/MenuTexts.h"
#include "tools/check/Target.h"

namespace authoring {
namespace {

// Where a label shows "&" as a mnemonic: the single ampersands of the text it is given.
std::vector<std::size_t> MnemonicMarkers(const std::string& shown) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '&') continue;
    if (i + 1 < shown.size() && shown[i + 1] == '&') {
      ++i;
    } else {
      at.push_back(i);
    }
  }
  return at;
}

}  // namespace

std::vector<std::string> EntrySections(const std::vector<config::SettingRead>& reads) {
  std::vector<std::string> sections;
  for (const config::SettingRead& r : reads)
    if (r.Key == "Name") sections.push_back(r.Section);
  return sections;
}

EntryReport Launching(const char* window, const std::string& entry, const std::string& file,
                      int line, const std::string& name, const launch::LaunchPlan& plan) {
  return {window,      entry,           file, line, name, plan.WorkingFolder,
          plan.Target, plan.Parameters, {},   {}};
}

void CheckMnemonics(CheckRun& run, const std::string& file, int line, const std::string& what,
                    const std::string& value, const std::string& shown, bool firstDoubled) {
  const std::vector<std::size_t> markers = MnemonicMarkers(shown);
  if (markers.empty()) return;
  const std::size_t at = markers.front();
  const std::string next = at + 1 < shown.size() ? Quoted(shown.substr(at + 1, 1)) : std::string();
  const std::string effect =
      next.empty()
          ? "a trailing \"&\" is not drawn"
          : "an \"&\" there is not drawn but underlines the character after it (" + next + ")";
  const std::string rule = firstDoubled
                               ? "the window doubles only the first \"&\" of it, so " + effect
                               : "this text is drawn without doubling \"&\", so " + effect +
                                     "; write \"&&\" for one \"&\"";
  run.Add(file, line, Severity::Warning, what + "=" + Quoted(value) + ": " + rule);
}

bool CheckCounted(CheckRun& run, const LoadedIni& ini, int i, const std::string& section,
                  const config::MenuEntrySettings& e, const std::string& count, int shown,
                  int tracked) {
  const IniLayout& L = ini.layout;
  const std::string entry = "entry " + std::to_string(i);
  const bool configured =
      !(e.Name.empty() && e.Pfad.empty() && e.Datei.empty() && e.Hilfstext.empty());
  if (i > tracked) {
    if (i > shown && configured) {
      run.Add(
          ini.file, L.SectionLine(section), Severity::Warning,
          entry + " ([" + section + "]) is configured, but Anzahl=" + Quoted(count) + " hides it");
    } else if (i <= shown && !e.Name.empty()) {
      run.Add(ini.file, L.LineOf(section, "Name"), Severity::Warning,
              entry + " " + Quoted(e.Name) +
                  " is shown but never reacts to the pointer: the number at the start of Anzahl=" +
                  Quoted(count) + " makes only entries up to " + std::to_string(tracked) +
                  " react");
    }
    return false;
  }
  if (!configured) {
    run.Add(ini.file, L.SectionLine(section), Severity::Error,
            entry + " counts (Anzahl=" + Quoted(count) + ") but [" + section +
                "] configures nothing: its slot shows its arrow without a caption, raises its frame, and a click shows " +
                Quoted(NotFoundText("")));
    return false;
  }
  if (e.Name.empty()) {
    run.Add(ini.file, L.SectionLine(section), Severity::Warning,
            entry + " reacts to the pointer but has no Name: its slot shows its arrow without a caption");
  }
  return true;
}

void CheckHelpCut(CheckRun& run, const std::string& file, int line, const std::string& help,
                  const char* window, std::size_t cut) {
  if (help.size() <= cut) return;
  run.Add(file, line, Severity::Warning,
          "Hilfstext has " + std::to_string(help.size()) + " characters; " + window +
              " shows only the first " + std::to_string(cut) + ": " + Quoted(help.substr(0, cut)));
}

void CheckTargetOf(CheckRun& run, EntryReport& r, bool subMenu, const std::string& pfad,
                   const std::string& datei, const std::string& subMenuFolder) {
  const TargetQuery query{subMenu, {r.folder, r.target, r.parameters}, pfad, datei, subMenuFolder};
  TargetVerdict v = JudgeTarget(query, [&run](const std::string& p) { return run.cd.Find(p); });
  r.answer = std::move(v.answer);
  r.message = std::move(v.message);
  for (Remark& remark : v.remarks)
    run.Add(r.file, r.line, remark.severity, std::move(remark.message));
}

}  // namespace authoring

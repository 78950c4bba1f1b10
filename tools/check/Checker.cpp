#include "tools/check/Checker.h"

#include <algorithm>
#include <optional>

#include "config/StartupPaths.h"
#include "tools/check/DiscChecks.h"
#include "tools/check/IniChecks.h"
#include "tools/check/LayoutChecks.h"
#include "tools/check/MenuChecks.h"
#include "tools/check/MenuTexts.h"
#include "tools/check/Run.h"

namespace authoring {

std::string ProgramName(const std::string& iniName) {
  return config::ChangeFileExt(iniName, "");
}

std::string IniNameOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && Lower(name.substr(dot)) == ".exe")
    return config::ChangeFileExt(name, ".ini");
  return name;
}

CheckReport CheckCd(const std::filesystem::path& root, const CheckOptions& options) {
  CheckRun run(root, options.added);
  const DiscEntry startup = run.cd.Find(options.iniName);
  if (startup.kind != DiscEntry::Kind::File) {
    run.report.startupFile = ShownPath(options.iniName);
    run.Add(run.report.startupFile, 0, Severity::Error,
            "the start-up file is not on the CD: the menu first shows " + Quoted(kIniMissingText) +
                " and then an empty menu");
  } else if (const std::optional<LoadedIni> ini = LoadIni(run, startup, options.iniName)) {
    run.report.startupFile = ini->file;
    CheckMainWindow(run, *ini);
    if (options.measureLayout) CheckLayout(run, *ini, options.iniName);
  }
  CheckReachedFiles(run);
  CheckDisc(run, ProgramName(options.iniName), ShownPath(startup.kind == DiscEntry::Kind::File
                                                             ? startup.onDisc
                                                             : options.iniName));
  CheckDiscFiles(run);
  run.Summarise();

  CheckReport report = std::move(run.report);

  const auto rank = [&report](const Finding& f) {
    if (f.file == report.startupFile) return 0;
    if (f.file == report.subMenuFile) return 1;
    return f.file.empty() ? 3 : 2;
  };
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [&](const Finding& a, const Finding& b) {
                     if (rank(a) != rank(b)) return rank(a) < rank(b);
                     if (a.file != b.file) return a.file < b.file;
                     // A kind's summary after what it summarises.
                     if ((a.alike > 0) != (b.alike > 0)) return b.alike > 0;
                     return a.line < b.line;
                   });
  return report;
}

}  // namespace authoring

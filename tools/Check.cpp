// cdstart check [--ini NAME | --program NAME.exe] [--json] [--strict] CDROOT: reads a CD
// folder as the menu will read the pressed CD and reports every entry it tracks and every
// finding, with file and line. Exit code 0 without errors, 1 with errors (with --strict, with
// warnings too), 2 for bad usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/CdArguments.h"
#include "tools/Display.h"
#include "tools/check/Checker.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/Paths.h"

int RunCheck(int argc, char** argv) {
  authoring::CdArguments a;
  bool json = false;
  bool strict = false;
  bool bad = false;
  for (int i = 1; i < argc && !bad; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--strict") {
      strict = true;
    } else {
      bad = !authoring::TakeCdArgument(argc, argv, i, a);
    }
  }
  std::error_code ec;
  authoring::CheckOptions& options = a.options;
  if (bad || a.root.empty()) {
    authoring::Print(stderr, "usage: cdstart check [--ini NAME | --program NAME.exe] [--json] [--strict] CDROOT\n");
    return 2;
  }
  if (!std::filesystem::is_directory(a.root, ec)) {
    authoring::Printf(stderr, "cdstart check: %s is not a folder\n", authoring::TextOf(a.root).c_str());
    return 2;
  }
  // The main window's texts are measured with its own windows and fonts where windows can be
  // made; without a display that is said, and the rest of the check holds.
  std::string displayError;
  options.measureLayout = authoring::EnsureDisplay(displayError);
  authoring::CheckReport report = authoring::CheckCd(a.root, options);
  if (!options.measureLayout) {
    report.findings.push_back({"", 0, authoring::Severity::Note,
                               "the widths of the title and the captions were not measured: " +
                                   displayError});
  }
  const std::string out = json ? authoring::FormatJson(report) : authoring::FormatText(report);
  authoring::Print(stdout, out);
  return authoring::ExitCode(report, strict);
}

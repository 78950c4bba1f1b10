// cdstart fix [--ini NAME | --program NAME.exe] CDROOT: rewrites the start-up file and the
// sub-menu's file that the menu reads from the CD into Windows-1252 with CR LF line ends and no
// byte-order mark, keeping one backup of each file it changes, and says what it changed. Each
// file is written beside the old one and renamed over it, so that on any failure the old one
// stays whole; a file that is a link leading out of the CD is left alone. Touches no other
// file. Exit code 0, 1 when a file could not be read or rewritten or there was none, 2 for bad
// usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/CdArguments.h"
#include "tools/check/IniRewrite.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/Paths.h"

int RunFix(int argc, char** argv) {
  authoring::CdArguments a;
  bool bad = false;
  for (int i = 1; i < argc && !bad; ++i) bad = !authoring::TakeCdArgument(argc, argv, i, a);
  std::error_code ec;
  const authoring::CheckOptions& options = a.options;
  if (bad || a.root.empty()) {
    authoring::Print(stderr, "usage: cdstart fix [--ini NAME | --program NAME.exe] CDROOT\n");
    return 2;
  }
  if (!std::filesystem::is_directory(a.root, ec)) {
    authoring::Printf(stderr, "cdstart fix: %s is not a folder\n", authoring::TextOf(a.root).c_str());
    return 2;
  }
  const std::vector<authoring::FixedFile> fixed = authoring::FixCd(a.root, options);
  if (fixed.empty()) {
    authoring::Printf(stderr, "cdstart fix: no INI file of the menu on the CD (%s)\n",
                      options.iniName.c_str());
    return 1;
  }
  int failed = 0;
  int backups = 0;
  for (const authoring::FixedFile& f : fixed) {
    if (!f.error.empty()) {
      authoring::Printf(stderr, "cdstart fix: %s %s\n", f.file.c_str(), f.error.c_str());
      ++failed;
      continue;
    }
    if (f.changes.empty()) {
      authoring::Printf(stdout, "%s: unchanged: Windows-1252, CR LF, no byte-order mark\n", f.file.c_str());
      continue;
    }
    std::string line = f.file + ":";
    for (std::size_t i = 0; i < f.changes.size(); ++i) line += (i ? "; " : " ") + f.changes[i];
    line += "; the file as it was: " + f.backup + "\n";
    authoring::Print(stdout, line);
    ++backups;
  }
  if (backups > 0) authoring::Print(stdout, "delete the backups before the CD is burned\n");
  return failed > 0 ? 1 : 0;
}

// cdstart: the CD author's tool. The first argument names the subcommand.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Codepage.h"
#include "platform/System.h"
#include "tools/Commands.h"
#include "tools/Console.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* synopsis;
};

constexpr Command kCommands[] = {
    {"settings", RunSettings, "settings [--viewer] FILE   what the menu reads from an INI file"},
    {"sysinfo", RunSysinfo, "sysinfo                    the information dialog's rows"},
    {"check", RunCheck, "check [--ini NAME | --program NAME.exe] [--json] [--strict] CDROOT\n"
                        "                             what the menu will do on this CD, and every finding"},
    {"fix", RunFix, "fix [--ini NAME | --program NAME.exe] CDROOT\n"
                    "                             the menu's INI files as Windows-1252 with CR LF, backups kept"},
    {"preview", RunPreview, "preview CDROOT --out FILE.png [--submenu] [--hover N] [--debug]\n"
                            "                             the menu as it shows this CD, as a picture"},
    {"report", RunReport, "report [--ini NAME | --program NAME.exe] CDROOT --out FILE.html\n"
                          "                             one page for the sign-off: pictures, entries, findings, files"},
    {"init", RunInit, "init DIR                   a new CD folder to start from"},
    {"iso", RunIso, "iso CDROOT --out FILE.iso [--label NAME] [--force]\n"
                    "                             the disc image of a CD folder"},
    {"brand", RunBrand, "brand CDROOT --version N.N.N.N [--product TEXT] [--company TEXT] [--description TEXT]\n"
                        "      [--copyright TEXT] [--icon FILE.ico]\n"
                        "                             the version, texts and icon the CD's menu programs carry"},
    {"sign", RunSign, "sign CDROOT --pfx FILE [--password-file FILE] [--timestamp URL]\n"
                      "                             the CD's start.exe signed (Authenticode), after brand"},
};

int Usage(std::FILE* out, int exitCode) {
  authoring::Print(out, "usage: cdstart COMMAND [ARGUMENTS]\ncommands:\n");
  for (const Command& c : kCommands) authoring::Printf(out, "  %s\n", c.synopsis);
  return exitCode;
}

int Run(int argc, char** argv) {
  platform::NameFilesInUtf8();
  platform::SetCommandLine(argc, argv);
  platform::TakeUserLocale();
  if (argc < 2) return Usage(stderr, 2);
  const std::string_view name = argv[1];
  for (const Command& c : kCommands) {
    if (name == c.name) return c.run(argc - 1, argv + 1);
  }
  if (name == "--help" || name == "-h") return Usage(stdout, 0);
  authoring::Printf(stderr, "cdstart: unknown command '%s'\n", argv[1]);
  return Usage(stderr, 2);
}

}  // namespace

#ifdef _WIN32
// The command line as Windows holds it, in UTF-16: the ANSI form main() gets would have "?"
// for every character of a folder's name beyond the code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(platform::Utf8FromWide(argv[i]));
  std::vector<char*> args;
  for (std::string& t : texts) args.push_back(t.data());
  args.push_back(nullptr);
  return Run(argc, args.data());
}
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif

#include "tools/check/DiscChecks.h"

#include <system_error>

#include "config/IniFile.h"
#include "config/Settings.h"
#include "launch/NeedfulThings.h"
#include "platform/System.h"
#include "tools/Brand.h"
#include "tools/Signature.h"
#include "tools/check/Executable.h"
#include "tools/check/IniLayout.h"
#include "tools/check/MenuTexts.h"
#include "tools/check/Target.h"
#include "tools/Disc.h"
#include "tools/Init.h"
#include "tools/SafeFiles.h"
#include "tools/Text.h"
#include "tools/Paths.h"

namespace authoring {
namespace {
namespace fs = std::filesystem;

// The names a Linux desktop offers to run when a medium with one of them at its root is
// inserted; they are looked up exactly, as on any Linux file system.
constexpr const char* kLinuxAutorunNames[] = {"autorun", "autorun.sh", ".autorun"};

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t cut = name.find_last_of("\\/");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return {};
  return Lower(name.substr(dot));
}

// A file found only by ignoring letter case: Windows finds it anyway.
void WindowsCaseNote(CheckRun& run, const std::string& file, int line, const DiscEntry& e,
              const std::string& asked) {
  if (!e.caseDiffers) return;
  run.Add(file, line, Severity::Note,
          "the letter case differs: " + Quoted(asked) + " is " + Quoted(e.onDisc) +
              " on the CD; Windows finds it whatever the case");
}

// A Windows folder keeps no run bits: there the disc image writer gives them (cdstart iso does),
// and a check of them would find every file wanting.
#ifdef _WIN32
constexpr bool kFoldersKeepRunBits = false;
#else
constexpr bool kFoldersKeepRunBits = true;
#endif

bool RunsForEveryone(const fs::path& p) {
  if (!kFoldersKeepRunBits) return true;
  std::error_code ec;
  const fs::perms perms = fs::status(p, ec).permissions();
  return !ec && (perms & fs::perms::others_exec) != fs::perms::none &&
         (perms & fs::perms::owner_exec) != fs::perms::none;
}

std::string Mode(const fs::path& p) {
  std::error_code ec;
  const auto perms = static_cast<unsigned>(fs::status(p, ec).permissions()) & 0777U;
  char text[8];
  std::snprintf(text, sizeof text, "%04o", perms);
  return text;
}

// The file exactly so named at the root, as Linux looks it up; whether one of another letter
// case stands there instead.
struct LinuxFile {
  bool exact = false;
  std::string otherCase;  // the name of one that differs only in letter case
  fs::path native;
};

LinuxFile FindExactly(const CdFolder& cd, const std::string& name) {
  LinuxFile f;
  const DiscEntry any = cd.Find(name);  // the exact spelling first, where there is one
  if (any.kind != DiscEntry::Kind::File) return f;
  f.exact = any.onDisc == name;
  if (!f.exact) f.otherCase = any.onDisc;
  f.native = any.native;
  return f;
}

// The command part of an autorun.inf program line: a quoted name, or up to the first blank.
std::string CommandOf(const std::string& value) {
  if (!value.empty() && value.front() == '"') {
    const std::size_t close = value.find('"', 1);
    return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return value.substr(0, value.find(' '));
}

// What the AutoPlay prompt and the warning before a program from a disc name as its publisher.
void CheckSignature(CheckRun& run, const DiscEntry& win) {
  const SignatureCheck c = VerifySignature(win.native);
  const std::string signer = Cp1252FromUtf8(c.signer);
  const std::string prefix = "Windows: " + win.onDisc;
  switch (c.state) {
    case SignatureCheck::State::Unsigned:
      run.report.disc.push_back(prefix + " is not signed: Windows names its publisher \"Unknown publisher\" "
                                "(cdstart sign signs it)");
      break;
    case SignatureCheck::State::Valid:
      run.report.disc.push_back(prefix + " is signed by " + signer);
      break;
    case SignatureCheck::State::Untrusted:
      run.report.disc.push_back(prefix + " is signed by " + signer + ", whose certificate leads to no authority "
                                "trusted here (" + c.detail + "): Windows names this publisher only where "
                                "the certificate is trusted");
      break;
    case SignatureCheck::State::NotVerified:
      run.report.disc.push_back(prefix + " is signed by " + signer + "; the signature was not verified: " +
                                c.detail);
      break;
    case SignatureCheck::State::Broken:
      run.Add(ShownPath(win.onDisc), 0, Severity::Error,
              "the signature of " + win.onDisc + " no longer matches the program (" + c.detail +
                  "; was it changed after signing?): Windows treats it as a damaged program of an "
                  "unknown publisher; sign it again after the last change (cdstart sign)");
      break;
  }
}

void CheckWindowsProgram(CheckRun& run, const std::string& exe, const std::string& startupFile) {
  const DiscEntry win = run.cd.Find(exe);
  if (win.kind != DiscEntry::Kind::File) {
    run.Add("", 0, Severity::Error,
            "the menu program " + exe + " is not at the CD's root: Windows has no menu to start");
    return;
  }
  WindowsCaseNote(run, ShownPath(win.onDisc), 0, win, exe);
  const std::string why = WhyNoWindowsProgramFile(win.native);
  if (!why.empty()) {
    run.Add(ShownPath(win.onDisc), 0, Severity::Error,
            win.onDisc + " is no Windows program: " + why + "; Windows refuses to start it: " +
                Quoted(ShellBadProgramText()));
    return;
  }
  run.report.disc.push_back("Windows: " + win.onDisc + ", the menu, reads " + startupFile);
  std::string bytes;
  if (platform::ReadWholeFile(authoring::MenuPath(win.native), bytes) != platform::ReadStatus::Ok) return;
  const std::string carries = DescribeBrand(ReadWindowsBrand(bytes));
  if (!carries.empty()) run.report.disc.push_back("Windows: " + win.onDisc + " carries " + Cp1252FromUtf8(carries));
  CheckSignature(run, win);
}

void CheckLinuxPrograms(CheckRun& run, const std::string& program, const std::string& startupFile) {
  const LinuxFile start = FindExactly(run.cd, program);
  LinuxFile autorun;
  std::string autorunName;
  for (const char* name : kLinuxAutorunNames) {
    autorun = FindExactly(run.cd, name);
    autorunName = name;
    if (autorun.exact || !autorun.otherCase.empty()) break;
  }
  if (start.exact) {
    if (!RunsForEveryone(start.native)) {
      run.Add(program, 0, Severity::Error,
              program + " has no run bits (mode " + Mode(start.native) +
                  "): Linux refuses to start it (\"Permission denied\"); a disc keeps the bits "
                  "the folder has: chmod 755 " + program);
    } else {
      run.report.disc.push_back("Linux: " + program + ", the menu, reads " + startupFile);
      std::string bytes;
      const std::string carries = platform::ReadWholeFile(authoring::MenuPath(start.native), bytes) == platform::ReadStatus::Ok
                                      ? DescribeBrand(ReadLinuxBrand(bytes))
                                      : "";
      if (!carries.empty()) run.report.disc.push_back("Linux: " + program + " carries " + Cp1252FromUtf8(carries));
    }
  } else if (!start.otherCase.empty()) {
    run.Add(ShownPath(start.otherCase), 0, Severity::Warning,
            "the Linux menu program is named " + Quoted(start.otherCase) + ", not " +
                Quoted(program) + ": Linux names are exact, and the autorun file runs ./" +
                program + "; rename it " + program);
  } else if (autorun.exact) {
    run.Add(program, 0, Severity::Error,
            "the Linux menu program " + program + " is not at the CD's root, but " + autorunName +
                " is: a Linux desktop runs " + autorunName + ", which finds no menu to start");
  } else {
    run.Add("", 0, Severity::Note,
            "there is no Linux menu program " + program + " at the CD's root: on Linux the CD has "
            "no menu (only Windows starts one)");
  }

  if (autorun.exact) {
    if (!RunsForEveryone(autorun.native)) {
      run.Add(autorunName, 0, Severity::Error,
              autorunName + " has no run bits (mode " + Mode(autorun.native) +
                  "): a Linux desktop does not offer to run it when the CD is inserted: chmod "
                  "755 " + autorunName);
    } else {
      run.report.disc.push_back("Linux, on inserting the CD: the desktop offers to run " +
                                autorunName);
    }
  } else if (!autorun.otherCase.empty()) {
    run.Add(ShownPath(autorun.otherCase), 0, Severity::Warning,
            Quoted(autorun.otherCase) + " is not " + Quoted(autorunName) +
                ": a Linux desktop looks for the exact name, so it offers nothing when the CD is "
                "inserted");
  } else if (start.exact) {
    run.Add("", 0, Severity::Note,
            "there is no autorun file for Linux desktops at the CD's root: a Linux user starts "
            "./" + program + " by hand");
  }
}

void CheckAutorunInf(CheckRun& run, const std::string& exe, const std::string& title) {
  const DiscEntry inf = run.cd.Find("autorun.inf");
  if (inf.kind != DiscEntry::Kind::File) {
    run.Add("", 0, Severity::Warning,
            "there is no autorun.inf at the CD's root: Windows does not start " + exe +
                " when the CD is inserted");
    return;
  }
  const std::string file = ShownPath(inf.onDisc);
  WindowsCaseNote(run, file, 0, inf, "autorun.inf");
  IniLayout layout;
  if (LayOutFile(inf.native, &AutorunReads(), layout) != platform::ReadStatus::Ok) {
    run.Add(file, 0, Severity::Error, "cannot be read; Windows would start nothing from it");
    return;
  }
  const IniKey* open = layout.Key("autorun", "open");
  if (!open) open = layout.Key("autorun", "shellexecute");
  if (!open || open->value.empty()) {
    run.Add(file, layout.SectionLine("autorun"), Severity::Warning,
            "autorun.inf names no program (open=" + exe +
                " in [autorun]): Windows starts nothing when the CD is inserted");
  } else {
    const std::string command = CommandOf(open->value);
    const DiscEntry target = run.cd.Find(command);
    if (target.kind != DiscEntry::Kind::File && EqualIgnoringCase(command, exe)) {
      // The missing menu program is told once, at the root.
    } else if (target.kind != DiscEntry::Kind::File) {
      run.Add(file, open->line, Severity::Error,
              open->name + "=" + open->value + " names " + Quoted(command) +
                  ", which is not on the CD: Windows starts nothing when the CD is inserted");
    } else {
      WindowsCaseNote(run, file, open->line, target, command);
      const std::string why = Extension(command) == ".exe" ? WhyNoWindowsProgramFile(target.native)
                                                          : std::string();
      if (!why.empty() && Lower(target.onDisc) != Lower(exe)) {
        run.Add(file, open->line, Severity::Error,
                open->name + "=" + open->value + " starts " + target.onDisc +
                    ", which is no Windows program: " + why + "; Windows answers " +
                    Quoted(ShellBadProgramText()));
      } else if (Lower(target.onDisc) != Lower(exe)) {
        run.Add(file, open->line, Severity::Note,
                "autorun.inf starts " + target.onDisc + ", not the menu program " + exe +
                    "; this check read the start-up file of " + exe +
                    " (cdstart check --program NAME.exe reads NAME.ini)");
      }
      run.report.disc.push_back("Windows, on inserting the CD: autorun.inf runs " + open->value);
    }
  }
  if (const IniKey* icon = layout.Key("autorun", "icon"); icon && !icon->value.empty()) {
    const std::string iconFile = icon->value.substr(0, icon->value.find(','));
    const DiscEntry found = run.cd.Find(iconFile);
    if (found.kind != DiscEntry::Kind::File && EqualIgnoringCase(iconFile, exe)) {
      // Likewise.
    } else if (found.kind != DiscEntry::Kind::File) {
      run.Add(file, icon->line, Severity::Warning,
              "icon=" + icon->value + " names " + Quoted(iconFile) +
                  ", which is not on the CD: Explorer shows the drive's plain icon");
    } else {
      WindowsCaseNote(run, file, icon->line, found, iconFile);
    }
  }
  // Windows 7 and later run nothing by themselves: they offer the program in a prompt.
  const IniKey* action = layout.Key("autorun", "action");
  if (!action || action->value.empty()) {
    run.Add(file, layout.SectionLine("autorun"), Severity::Warning,
            "autorun.inf has no action=: Windows 7 and later show only the program's file name in "
            "the AutoPlay prompt when the CD goes in; name what it does, as action=Produkt-CD starten");
  } else {
    run.report.disc.push_back("Windows 7 and later, on inserting the CD: the AutoPlay prompt offers " +
                              Quoted(action->value));
  }
  const IniKey* label = layout.Key("autorun", "label");
  if (!label || label->value.empty()) {
    run.Add(file, layout.SectionLine("autorun"), Severity::Note,
            "autorun.inf has no label=: Explorer names the drive by the disc's volume label");
  } else if (!title.empty() && label->value != title) {
    run.Add(file, label->line, Severity::Warning,
            "label=" + label->value +
                (label->value == kNewCdTitle ? " is still the new CD's, not" : " is not") +
                " the menu's title " + Quoted(title) + ": Explorer names the drive " +
                Quoted(label->value) + "; write label=" + title);
  }
}

// Start-up files of other menu programs: the menu reads the one named after itself only.
void CheckOtherIniFiles(CheckRun& run, const std::string& exe, const std::string& startupFile) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(run.cd.Root(), ec)) {
    const std::u8string name8 = e.path().filename().u8string();
    const std::string name = Cp1252FromUtf8(std::string(name8.begin(), name8.end()));
    if (Extension(name) != ".ini" || EqualIgnoringCase(name, startupFile) ||
        !e.is_regular_file(ec)) {
      continue;
    }
    const std::string program = name.substr(0, name.size() - 4);
    run.Add(name, 0, Severity::Note,
            "not read: the menu program " + exe + " reads " + startupFile + "; a menu program " +
                program + ".exe would read " + name + " (cdstart check --program " + program +
                ".exe)");
  }
}

}  // namespace

void CheckDisc(CheckRun& run, const std::string& program, const std::string& startupFile) {
  const std::string exe = program + ".exe";
  CheckWindowsProgram(run, exe, startupFile);
  CheckLinuxPrograms(run, program, startupFile);
  config::MainSettings settings;
  if (const DiscEntry ini = run.cd.Find(startupFile); ini.kind == DiscEntry::Kind::File) {
    config::ReadMainSettings(authoring::MenuPath(ini.native), settings);
  }
  // The title as it is meant: a file saved as UTF-8 is told of on its own.
  const std::string title = MenuTitle(settings.Header, settings.Header2);
  CheckAutorunInf(run, exe, LooksLikeUtf8(title) ? Cp1252FromUtf8(title) : title);
  CheckOtherIniFiles(run, exe, startupFile);
}

void CheckReachedFiles(CheckRun& run) {
  for (EntryReport& r : run.report.entries) {
    if (r.entry == "sub-menu" || !StartsWith(r.answer, "passes") || launch::IsWebAddress(r.target))
      continue;
    const std::optional<std::string> onCd = TargetOnCd({r.folder, r.target, r.parameters});
    if (!onCd) continue;
    const DiscEntry found = run.cd.Find(*onCd);
    if (found.kind != DiscEntry::Kind::File) continue;
    std::error_code ec;
    const bool empty = fs::file_size(found.native, ec) == 0 && !ec;
    if (Extension(*onCd) == ".exe") {
      const std::string why = WhyNoWindowsProgramFile(found.native);
      if (why.empty()) continue;
      r.answer = "fails: " + found.onDisc + " is no Windows program; the shell refuses it";
      r.message = ShellBadProgramText();
      run.Add(r.file, r.line, Severity::Error,
              Quoted(r.target) + " is no Windows program: " + why +
                  "; the shell refuses to start it and the user sees " + Quoted(r.message));
    } else if (empty) {
      r.answer += "; but the file is empty";
      run.Add(r.file, r.line, Severity::Error,
              Quoted(r.target) + " is empty (0 bytes): a click opens a blank file, or the program "
              "for it complains; copy the real file onto the CD");
    }
  }
}

void CheckDiscFiles(CheckRun& run) {
  const DiscTree tree = WalkDisc(Canonical(run.cd.Root()));
  for (const BadName& b : DiscNames(tree)) run.Add(b.path, 0, Severity::Error, b.reason);
  for (const BadName& b : tree.refused) run.Add(b.path, 0, Severity::Error, b.reason);
  for (const BadName& b : tree.leftOut) {
    run.Add(b.path, 0, Severity::Note, "left out of the disc image: " + b.reason);
  }
}

}  // namespace authoring

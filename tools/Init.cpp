// cdstart init DIR: a new CD folder to start from (tools/Init.h).
#include "tools/Init.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "config/StartupPaths.h"
#include "mainmenu/MainLayout.h"
#include "menu/Count.h"
#include "submenu/SubMenuLayout.h"
#include "platform/System.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/Paths.h"

namespace authoring {
namespace {
namespace fs = std::filesystem;

std::string BrandList() {
  std::string list;
  for (const char* b : mainmenu::kBrandValues) list += std::string(list.empty() ? "" : ", ") + b;
  return list;
}

// The menu's files are Windows files: Windows-1252 with CR LF line ends. The numbers and names
// the comments give are the menu's own.
std::string StartIni() {
  return
    "; The start-up file of the CD's menu. The menu program reads the file named after itself:\n"
    "; start.exe (and start on Linux) reads start.ini. Section and key names may be written in\n"
    "; any letter case; values are exact. Save the file as Windows-1252 (ANSI).\n"
    "; \"cdstart check\" tells what the menu will do with this CD, \"cdstart preview\" shows it.\n"
    "\n"
    "[BACK]\n"
    "; The brand picture, in lower case: " + BrandList() + " (the picture\n"
    "; xtra.jpg, 580 x 420, at the CD's root) or empty (QUAREL without a title).\n"
    "back=quarel\n"
    "\n"
    "[HEADER]\n"
    "; The title. A second line in header2 makes it two lines.\n"
    "header=" + std::string(kNewCdTitle) + "\n"
    "header2=\n"
    "\n"
    "[VERSION]\n"
    "; The white line under the title.\n"
    "Version=Version 1.0\n"
    "\n"
    "[SUPPORT]\n"
    "; The contact lines at the right. A single & is not drawn in them: write && for one.\n"
    "HOTLINE=Hotline: Mo - Fr 9 - 17 Uhr\n"
    "TEL=Telefon 0800 000 000\n"
    "MAIL=support@beispiel.invalid\n"
    "\n"
    "[VIEWER]\n"
    "; on (exactly, in lower case) shows the entry \"Zusatzsoftware\": the sub-menu that\n"
    "; Viewer\\viewer.ini configures.\n"
    "Viewer=on\n"
    "\n"
    "[DEMO]\n"
    "; on shows the entry \"Demo-Versionen\", which starts demo\\setup.exe. Put the demo\n"
    "; installer there first.\n"
    "Demo=off\n"
    "\n"
    "[BUTTONS]\n"
    "; The number of entries: one of " + menu::ExactCountTexts() + ".\n"
    "Anzahl=2\n"
    "\n"
    "[BUTTON1]\n"
    "; Name: the caption. Pfad: the folder of the file, below the CD's root. Datei: the file to\n"
    "; open, optionally followed by a blank and parameters (setup.exe /s), or a web address\n"
    "; (with an empty Pfad). Hilfstext: the help line while the pointer is on the entry; the\n"
    "; first " + std::to_string(mainmenu::kHelpLineLength) + " characters are shown.\n"
    "Name=Handbuch lesen\n"
    "Pfad=Handbuch\n"
    "Datei=handbuch.htm\n"
    "Hilfstext=Das Handbuch im Browser anzeigen\n"
    "\n"
    "[ButtON2]\n"
    "Name=Zur Homepage\n"
    "Pfad=\n"
    "Datei=http://www.beispiel.invalid/\n"
    "Hilfstext=Die Homepage im Browser \xF6"
    "ffnen\n"
    "\n"
    "; [ButtON3] to [ButtON6] in the same way, and Anzahl raised to match.\n";
}

std::string ViewerIni() {
  return
    "; The sub-menu \"Zusatzsoftware\". Pfad is a folder below this one (Viewer\\), Datei one\n"
    "; file name: blanks belong to it, there are no parameters. The first " +
    std::to_string(submenu::kHelpLineLength) + " characters of a\n"
    "; help line are shown. A single & is not drawn in the sub-menu: write && for one.\n"
    "\n"
    "[BUTTONS]\n"
    "Anzahl=1\n"
    "\n"
    "[BUTTON1]\n"
    "Name=Hinweise zur Zusatzsoftware\n"
    "Pfad=Hinweise\n"
    "Datei=hinweise.txt\n"
    "Hilfstext=Hinweise zur Installation anzeigen\n";
}

const char kHints[] =
    "Hinweise zur Zusatzsoftware\n"
    "\n"
    "Legen Sie die Installationsprogramme der Zusatzsoftware in eigenen Ordnern unter Viewer ab\n"
    "und tragen Sie sie in Viewer\\viewer.ini ein.\n";

const char kManual[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"de\">\n"
    "<head><meta charset=\"windows-1252\"><title>Handbuch</title></head>\n"
    "<body>\n"
    "<h1>Handbuch</h1>\n"
    "<p>Hier steht das Handbuch zur Produkt-CD.</p>\n"
    "</body>\n"
    "</html>\n";

const char kLicence[] =
    "Lizenzbedingungen\n"
    "\n"
    "Hier stehen die Lizenzbedingungen der Produkt-CD.\n";

const char kAutorunInf[] =
    "[autorun]\n"
    "open=start.exe\n"
    "icon=start.exe,0\n";

// Linux desktops offer to run an executable "autorun" at the root of an inserted medium.
const char kAutorunScript[] =
    "#!/bin/sh\n"
    "# Linux desktops offer to run this file when the CD is inserted. It starts the menu in the\n"
    "# CD's root, the folder in which the menu looks for the files its entries open.\n"
    "cd \"$(dirname \"$0\")\" || exit 1\n"
    "exec ./start \"$@\"\n";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char* p = text.c_str(); *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return out;
}

constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;

}  // namespace

std::string AutorunInf(const std::string& label) {
  std::string inf = WithCrLf(kAutorunInf);
  if (!label.empty()) inf += "label=" + label + "\r\n" + "action=" + label + " starten\r\n";
  return inf;
}
std::string AutorunScript() { return kAutorunScript; }

std::string CopyProgram(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(to, kExecutable, ec);
  return ec ? "cannot copy " + TextOf(from) + " to " + TextOf(to) + ": " + ec.message() : "";
}

NewCd WriteNewCd(const fs::path& dir, const std::vector<ReleaseProgram>& programs) {
  NewCd cd;
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) {
      cd.error = TextOf(dir) + " is a file, not a folder";
      return cd;
    }
    if (!fs::is_empty(dir, ec) || ec) {
      cd.error = TextOf(dir) + " is not empty: init writes only into a new or empty folder";
      return cd;
    }
  }
  for (const char* folder : {"lizenz", "demo", "Viewer/Hinweise", "Handbuch"}) {
    fs::create_directories(dir / folder, ec);
    if (ec) {
      cd.error = "cannot make " + TextOf(dir / folder) + ": " + ec.message();
      return cd;
    }
  }
  const auto write = [&](const char* relative, const std::string& content) {
    if (!cd.error.empty()) return;
    std::ofstream file(dir / relative, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    if (!file) {
      cd.error = "cannot write " + TextOf(dir / relative);
      return;
    }
    cd.written.push_back(relative);
  };
  write("start.ini", WithCrLf(StartIni()));
  write("Viewer/viewer.ini", WithCrLf(ViewerIni()));
  write("Viewer/Hinweise/hinweise.txt", WithCrLf(kHints));
  write("Handbuch/handbuch.htm", WithCrLf(kManual));
  write("lizenz/lizenz.txt", WithCrLf(kLicence));
  write("autorun.inf", AutorunInf(kNewCdTitle));
  write("autorun", AutorunScript());
  if (!cd.error.empty()) return cd;
  fs::permissions(dir / "autorun", kExecutable, ec);

  for (const ReleaseProgram& program : programs) {
    cd.error = CopyProgram(program.path, dir / program.name);
    if (!cd.error.empty()) return cd;
    cd.copied.push_back(program);
  }
  return cd;
}

}  // namespace authoring

int RunInit(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    authoring::Print(stderr, "usage: cdstart init DIR\n");
    return 2;
  }
  // The programs of the builds are found from the tool's own folder.
  const std::filesystem::path tool =
      authoring::PathOf(platform::NativePath(config::ExtractFilePath(platform::ParamStr(0))));
  const authoring::NewCd cd =
      authoring::WriteNewCd(authoring::PathOf(argv[1]), authoring::FindReleasePrograms(tool));
  for (const std::string& f : cd.written) authoring::Printf(stdout, "wrote %s\n", f.c_str());
  for (const authoring::ReleaseProgram& p : cd.copied) {
    authoring::Printf(stdout, "copied %s: the %s build's release program, from %s%s%s\n", p.name.c_str(),
                p.build.c_str(), authoring::TextOf(p.path).c_str(), p.note.empty() ? "" : "; ",
                p.note.c_str());
  }
  if (!cd.error.empty()) {
    authoring::Printf(stderr, "cdstart init: %s\n", cd.error.c_str());
    return 1;
  }
  if (cd.copied.size() < 2) {
    authoring::Printf(stdout, "copy %s into %s before making the disc (scripts/build %s makes it)\n",
                cd.copied.empty()
                    ? "start.exe (Windows) and start (Linux)"
                    : (cd.copied[0].name == "start" ? "start.exe (Windows)" : "start (Linux)"),
                argv[1],
                cd.copied.empty() ? "win32 and linux"
                                  : (cd.copied[0].name == "start" ? "win32" : "linux"));
  }
  return 0;
}

#include "launch/NeedfulThings.h"

#include <string>

#include "platform/System.h"
#include "platform/Vcl.h"

namespace launch {
namespace {

bool IsSeparator(char c) { return c == '.' || c == '/' || c == ':' || c == '\\'; }

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Every launch, of a document too, waits this long with the busy cursor showing.
constexpr unsigned kLaunchPause = 2000;

}  // namespace

std::string StripLeadingSeparators(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && IsSeparator(text[first])) ++first;
  return text.substr(first);
}

std::string ExtractCommand(const std::string& text) { return text.substr(0, text.find(' ')); }

std::string ExtractParameters(const std::string& text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

LaunchPlan MainWindowRule(const std::string& programFolder, const std::string& pfad,
                          const std::string& datei) {
  LaunchPlan plan;
  const std::string stripped = StripLeadingSeparators(pfad);
  if (!stripped.empty()) plan.WorkingFolder = programFolder + stripped + "\\";
  plan.Parameters = ExtractParameters(datei);
  plan.Target = plan.WorkingFolder + ExtractCommand(datei);
  return plan;
}

LaunchPlan SubMenuRule(const std::string& programFolder, const std::string& subMenuFolder,
                       const std::string& pfad, const std::string& datei) {
  LaunchPlan plan;
  const std::string stripped = StripLeadingSeparators(pfad);
  if (!stripped.empty()) plan.WorkingFolder = programFolder + subMenuFolder + "\\" + stripped + "\\";
  plan.Target = plan.WorkingFolder + datei;
  return plan;
}

std::string TargetExtension(const std::string& target) {
  const std::size_t dot = target.find_last_of(".\\:");
  if (dot == std::string::npos || target[dot] != '.') return {};
  return target.substr(dot);
}

bool IsWebAddress(const std::string& target) {
  const std::size_t at = LowerAscii(target).find("http");
  return at != std::string::npos && target.compare(at, 4, "http") == 0;
}

bool CheckTarget(const std::string& target) {
  const std::string extension = TargetExtension(target);
  // Where the disc is mounted is no part of the target as the disc writes it: a volume named
  // "httpdocs" must not make every target a web address.
  if (extension == ".html" || extension == ".htm" || IsWebAddress(platform::PathBelowRoot(target))) return true;
  if (!platform::FileExists(target)) {
    vcl::ShowMessage("Die Datei " + target +
                     " konnte auf der CD nicht gefunden werden. Wenden Sie sich bitte an die Hotline.");
    return false;
  }
  if (extension == ".exe") return true;
  if (platform::AssociationExists(extension)) return true;
  vcl::ShowMessage("Die Datei " + target + " kann nicht ge\xF6" "ffnet werden, da das ben\xF6tigte "
                   "Programm nicht installiert ist.");
  return false;
}

void LaunchTarget(const std::string& target, const std::string& parameters,
                  const std::string& workingFolder, int showCommand) {
  const vcl::TCursor saved = vcl::Screen.Cursor();
  vcl::Screen.SetCursor(vcl::TCursor::crHourGlass);
  platform::Sleep(kLaunchPause);
  const int result = platform::ShellOpen(target, parameters, workingFolder, showCommand);
  if (result <= 32) vcl::ShowMessage("ShellExecute-Fehler - " + ShellErrorText(result));
  vcl::Screen.SetCursor(saved);
}

std::string ShellErrorText(int code) {
  switch (code) {
    case 0:
      return "Zuwenig Speicher, ausf\xFChrbare Datei war zerst\xF6rt, Relokationswerte waren ung\xFCltig";
    case 2:
      return "Datei wurde nicht gefunden.";
    case 3:
      return "Verzeichnis wurde nicht gefunden.";
    case 5:
      return "Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine "
             "gesperrte Datei im Netz oder der Vorgang wurde vom Anwender abgebrochen.";
    case 6:
      return "Bibliothek forderte separate Datensegmente f\xFCr jede Task an.";
    case 8:
      return "Zuwenig Speicher, um die Anwendung zu starten.";
    case 10:
      return "Falsche Windows-Version.";
    case 11:
      return "Ung\xFCltige ausf\xFChrbare Datei. Entweder keine Windows-Anwendung oder Fehler in der "
             "EXE-Datei.";
    case 12:
      return "Anwendung f\xFCr ein anderes Betriebssystem.";
    case 13:
      return "Anwendung f\xFCr MS-DOS 4.0.";
    case 14:
      return "Typ der ausf\xFChrbaren Datei unbekannt.";
    case 15:
      return "Versuch, eine Real-Mode-Anwendung (f\xFCr eine fr\xFChere Windows-Version) zu laden.";
    case 16:
      return "Versuch, eine zweite Instanz einer ausf\xFChrbaren Datei mit mehreren Datensegmenten die "
             "nicht als nur lesbar gekennzeichnet waren, zu laden.";
    case 19:
      return "Versuch, eine komprimierte ausf\xFChrbare Datei zu laden.\r"
             "Die Datei mu\xDF dekomprimiert werden, bevor sie geladen werden kann.";
    case 20:
      return "Ung\xFCltige dynamische Linkbibliothek (DLL).\r"
             "Eine der DLLs, die ben\xF6tigt wurde, um die Anwendung auszuf\xFChren, war besch\xE4" "digt.";
    case 31:
      return "Datei kann nicht ausgef\xFChrt werden. Wenden Sie sich bitte an die Hotline.";
    default:
      return "Ein Unbekannter Fehler ist aufgetreten. (" + std::to_string(code) + ")";
  }
}

std::string GetVersionText() {
  const auto version = platform::GetProductVersion();
  if (!version) return {};
  // Without the printf family, whose MinGW copy alone weighs more than this whole unit.
  return "v" + std::to_string(version->MS >> 16) + "." + std::to_string(version->MS & 0xFFFF) + "." +
         std::to_string(version->LS >> 16) + "." + std::to_string(version->LS & 0xFFFF);
}

std::optional<std::string> FindSubMenuFolder(
    const std::function<bool(const std::string& belowProgramFolder)>& isFile) {
  for (const char* folder : kSubMenuFolders)
    if (isFile(std::string(folder) + "\\viewer.ini")) return folder;
  return std::nullopt;
}

}  // namespace launch

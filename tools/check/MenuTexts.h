// The menu's own texts, quoted to the author as the user will read them (Windows-1252).
#pragma once

#include <string>

#include "launch/NeedfulThings.h"

namespace authoring {

inline constexpr char kIniMissingText[] = "ACHTUNG - ini-Datei nicht gefunden!";
inline constexpr char kDemoMissingText[] =
    "Die Demosoftware befindet sich nicht im Verzeichnis Demo. Setzten Sie sich bitte mit der "
    "Hotline in Verbindung.";
inline constexpr char kViewerMissingText[] =
    "Die Zusatzsoftware befindet sich weder im Verzeichnis Viewer noch im Verzeichnis "
    "Zusatzsoftware. Setzten Sie sich bitte mit der Hotline in Verbindung.";

inline std::string NotFoundText(const std::string& target) {
  return "Die Datei " + target +
         " konnte auf der CD nicht gefunden werden. Wenden Sie sich bitte an die Hotline.";
}
inline std::string NoProgramText(const std::string& target) {
  return "Die Datei " + target +
         " kann nicht ge\xF6"
         "ffnet werden, da das ben\xF6tigte Programm nicht installiert ist.";
}
// The picture loader's text; the system's own description of the failure, at its end, varies.
inline std::string CannotOpenText(const std::string& path) {
  return "Datei " + path +
         " kann nicht ge\xF6"
         "ffnet werden. \x85";
}
// What the shell answers for a name that no file has.
inline std::string ShellNotFoundText() {
  return "ShellExecute-Fehler - " + launch::ShellErrorText(2);
}
// What the shell answers for a program file that is no Windows program.
inline std::string ShellBadProgramText() {
  return "ShellExecute-Fehler - " + launch::ShellErrorText(11);
}

}  // namespace authoring

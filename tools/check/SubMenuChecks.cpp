#include "config/Settings.h"
#include "menu/Count.h"
#include "submenu/SubMenuLayout.h"
#include "tools/check/EntryChecks.h"
#include "tools/check/MenuChecks.h"
#include "tools/Paths.h"

namespace authoring {
void CheckSubMenu(CheckRun& run, const std::string& folder, const DiscEntry& file) {
  const std::optional<LoadedIni> loaded = LoadIni(run, file, folder + "\\viewer.ini");
  if (!loaded) return;
  const LoadedIni& ini = *loaded;
  run.report.subMenuFile = ini.file;
  const std::vector<config::SettingRead> reads = config::SubMenuSettingsReads();
  CheckReadKeys(run, ini, reads);
  config::SubMenuSettings s;
  config::ReadSubMenuSettings(MenuPath(ini.native), s);
  const IniLayout& L = ini.layout;

  const int shown = menu::ShownSlots(s.Anzahl);
  const int v = menu::CountNumber(s.Anzahl);
  const int tracked = menu::TrackedSlots(s.Anzahl);
  if (!menu::ExactCount(s.Anzahl)) {
    const IniKey* key = L.Key("BUTTONS", "Anzahl");
    std::string message =
        key ? "Anzahl=" + Quoted(s.Anzahl) + " is not one of " + menu::ExactCountTexts()
            : "[BUTTONS] Anzahl is missing, which is not one of " + menu::ExactCountTexts() + " either";
    message +=
        ": the sub-menu hides no slot (all six captions and markers show), and the number it "
        "starts with, " +
        std::to_string(v) + ", makes " +
        (tracked == 1 ? std::string("only entry 1") : "entries 1 to " + std::to_string(tracked)) +
        " react to the pointer";
    run.Add(ini.file, key ? key->line : L.SectionLine("BUTTONS"), Severity::Error, message);
  }
  const std::vector<std::string> sections = EntrySections(reads);
  for (int i = 1; i <= 6; ++i) {
    const config::MenuEntrySettings& e = s.Entries[i - 1];
    const std::string& section = sections[i - 1];
    if (!CheckCounted(run, ini, i, section, e, s.Anzahl, shown, tracked)) continue;
    CheckMnemonics(run, ini.file, L.LineOf(section, "Name"), "Name", e.Name, e.Name, false);
    CheckHelpCut(run, ini.file, L.LineOf(section, "Hilfstext"), e.Hilfstext, "the sub-menu",
                 submenu::kHelpLineLength);
    CheckMnemonics(run, ini.file, L.LineOf(section, "Hilfstext"), "Hilfstext", e.Hilfstext,
                   submenu::HelpLine(e.Hilfstext), false);

    const launch::LaunchPlan plan =
        launch::SubMenuRule(kShownProgramFolder, folder, e.Pfad, e.Datei);
    EntryReport r = Launching("sub-menu", std::to_string(i), ini.file, L.LineOf(section, "Datei"),
                              e.Name, plan);
    CheckTargetOf(run, r, true, e.Pfad, e.Datei, folder);
    run.report.entries.push_back(std::move(r));
  }
}

}  // namespace authoring

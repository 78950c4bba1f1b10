#include <algorithm>
#include <array>
#include <optional>

#include "config/Settings.h"
#include "launch/NeedfulThings.h"
#include "mainmenu/MainLayout.h"
#include "menu/Count.h"
#include "platform/System.h"
#include "platform/Vcl.h"
#include "tools/check/EntryChecks.h"
#include "tools/check/MenuChecks.h"
#include "tools/check/MenuTexts.h"
#include "tools/check/Pictures.h"
#include "tools/Paths.h"

namespace authoring {
namespace {

constexpr std::array<const char*, 9> kMeantAsOn = {"on", "yes", "ja", "true", "1",
                                                   "an", "ein", "y",  "j"};


// A switch value other than "on" that its author most likely meant as "on".
bool MeantAsOn(const std::string& value) {
  const std::string lower = Lower(value);
  return value != "on" && std::any_of(kMeantAsOn.begin(), kMeantAsOn.end(),
                                      [&](const char* m) { return lower == m; });
}

std::string Rows(const mainmenu::ZoneBox& box) {
  return std::to_string(box.Top) + "-" + std::to_string(box.Bottom);
}

bool Overlap(const mainmenu::ZoneBox& a, const mainmenu::ZoneBox& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

void CheckBack(CheckRun& run, const LoadedIni& ini, const config::MainSettings& s) {
  const int line = ini.layout.LineOf("BACK", "back");
  const std::string& back = s.Back;
  const std::optional<mainmenu::Brand> brand = mainmenu::BrandPicture(back);
  const auto& brands = mainmenu::kBrandValues;
  if (!brand) {
    const auto near =
        std::find_if(brands.begin(), brands.end(), [&](const char* b) { return Lower(back) == b; });
    if (near != brands.end()) {
      run.Add(ini.file, line, Severity::Warning,
              "back=" + Quoted(back) + " is not " + Quoted(*near) +
                  ": the brand values are exact and in lower case, so the window shows no picture "
                  "(only its grey) and no default title");
    } else {
      std::string values;
      for (const char* b : brands) values += Quoted(b) + ", ";
      values.resize(values.size() - 2);
      run.Add(ini.file, line, Severity::Warning,
              "back=" + Quoted(back) + " is none of " + values +
                  " or empty: the window shows no picture (only its grey) and no default title");
    }
  }
  if (brand && mainmenu::DefaultTitle(back).empty() && s.Header.empty() && s.Header2.empty()) {
    run.Add(ini.file, ini.layout.LineOf("HEADER", "header"), Severity::Note,
            "the window shows no title: header is empty, and back=" + Quoted(back) +
                " gives no default title");
  }
  if (brand != mainmenu::Brand::Custom) return;

  const DiscEntry x = run.cd.Find("xtra.jpg");
  const std::string shownPath = std::string(kShownProgramFolder) + "xtra.jpg";
  // Composition stops at the failed load: what the window shows then is its design.
  const std::string consequence =
      ", and then the window as it was designed: the QUAREL picture, the design captions "
      "\"lblHeaderHigh\", \"lblHeaderLow\" and \"lblHeader\" in place of the title, and "
      "\"lblButtonText1\" to \"lblButtonText6\" in place of the entries, at their design places";
  if (x.kind != DiscEntry::Kind::File) {
    run.Add(
        ini.file, line, Severity::Error,
        "back=custom needs the picture xtra.jpg at the CD's root (the menu looks for it in the "
        "current folder, the CD's root when autorun or the user starts it there), but it is not "
        "there: the user sees " +
            Quoted(CannotOpenText(shownPath)) + consequence);
    return;
  }
  run.CheckCase(ini.file, line, x, "xtra.jpg");
  std::string bytes;
  std::string failure;
  vcl::TPicture picture;
  if (ReadFile(x.native, bytes) != platform::ReadStatus::Ok) {
    failure = CannotOpenText(shownPath);
  } else {
    try {
      picture.LoadFromJpegData(bytes.data(), bytes.size());
    } catch (const vcl::EPictureError& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    const std::string kind = PictureKind(bytes);
    run.Add(
        ShownPath(x.onDisc), 0, Severity::Error,
        "xtra.jpg is no picture the menu can show: " +
            (kind.empty() ? std::string("its JPEG data is damaged") : "it is " + kind) + "; " +
            kPictureCure + ". The user sees " + Quoted(failure) + consequence);
    return;
  }
  if (picture.Width() != 580 || picture.Height() != 420) {
    run.Add(
        ShownPath(x.onDisc), 0, Severity::Note,
        "xtra.jpg is " + std::to_string(picture.Width()) + " x " +
            std::to_string(picture.Height()) +
            " pixels; the window shows it from its top-left corner in an area of 585 x 425 (the "
            "brand pictures are 580 x 420)");
  }
  run.Add(
      ini.file, line, Severity::Note,
      "xtra.jpg is looked up in the current folder, not beside the program: a start from another "
      "folder (a shortcut, a command line) shows " +
          Quoted(CannotOpenText("\x85\\xtra.jpg")));
}

void CheckSwitch(CheckRun& run, const LoadedIni& ini, const char* section, const char* key,
                 const std::string& value, const char* entryName) {
  if (!MeantAsOn(value)) return;
  run.Add(ini.file, ini.layout.LineOf(section, key), Severity::Warning,
          std::string(key) + "=" + Quoted(value) +
              " is not \"on\": the switch is exact and in lower case, so the entry " +
              Quoted(entryName) + " stays hidden");
}

void CheckMainCount(CheckRun& run, const LoadedIni& ini, const config::MainSettings& s) {
  if (menu::ExactCount(s.Anzahl)) return;
  const int v = menu::CountNumber(s.Anzahl);
  const int tracked = menu::TrackedSlots(s.Anzahl);
  const IniKey* key = ini.layout.Key("BUTTONS", "Anzahl");
  const auto band = [&s](int k) { return mainmenu::SlotBand(s.Anzahl, k); };
  std::string message =
      key ? "Anzahl=" + Quoted(s.Anzahl) + " is not one of " + menu::ExactCountTexts()
          : "[BUTTONS] Anzahl is missing, which is not one of " + menu::ExactCountTexts() + " either";
  message +=
      ": all six slots stay at their design places, 30 pixels apart, with their captions shown";
  if (tracked == 1) {
    message += "; the number it starts with, " + std::to_string(v) +
               ", makes only entry 1 react to the pointer (rows " + Rows(band(1)) + ")";
  } else {
    message += "; the number it starts with, " + std::to_string(v) + ", makes entries 1 to " +
               std::to_string(tracked) + " react to the pointer in bands " +
               std::to_string(mainmenu::BandPitch(s.Anzahl)) + " pixels high (rows";
    for (int k = 1; k <= tracked; ++k)
      message += std::string(k > 1 ? "," : "") + " " + Rows(band(k));
    message += "), which do not match the captions";
  }
  // The first tracked band that reaches into a shown zone below the entries.
  for (int k = 1; k <= tracked; ++k) {
    const bool demo = s.DemoSwitch == "on" && Overlap(band(k), ZoneBoxOf(mainmenu::Zone::Demo));
    const bool viewer =
        s.ViewerSwitch == "on" && Overlap(band(k), ZoneBoxOf(mainmenu::Zone::Viewer));
    if (!demo && !viewer) continue;
    const std::string entry = "entry " + std::to_string(k);
    message += "; " + entry + "'s band (rows " + Rows(band(k)) + ") covers the entry " +
               (demo ? Quoted(mainmenu::kCaptionDemo) : "") +
               (demo && viewer ? " and the entry " : "") + (viewer ? Quoted(mainmenu::kCaptionViewer) : "") +
               ", so one place raises two frames and a click there opens " + entry;
    break;
  }
  run.Add(ini.file, key ? key->line : ini.layout.LineOf("BUTTONS", "Anzahl"), Severity::Error,
          message);
}

void CheckDemo(CheckRun& run, const LoadedIni& ini, const config::MainSettings& s) {
  const DiscEntry setup = run.cd.Find("demo\\setup.exe");
  const int line = ini.layout.LineOf("DEMO", "Demo");
  if (s.DemoSwitch != "on") {
    if (setup.kind == DiscEntry::Kind::File && !MeantAsOn(s.DemoSwitch)) {
      run.Add(ini.file, line, Severity::Note,
              "the CD has " + setup.onDisc +
                  ", but Demo is not \"on\": the entry " + Quoted(mainmenu::kCaptionDemo) + " is hidden");
    }
    return;
  }
  const std::string folder = std::string(kShownProgramFolder) + "demo\\";
  EntryReport r = Launching("main window", "demo", ini.file, line, mainmenu::kCaptionDemo,
                            {folder, folder + "setup.exe", ""});
  if (setup.kind != DiscEntry::Kind::File) {
    r.answer = "refuses: the demo installer demo\\setup.exe is not on the CD";
    r.message = kDemoMissingText;
    run.Add(
        ini.file, line, Severity::Error,
        "Demo=on shows \"Demo-Versionen\", but demo\\setup.exe is not on the CD: a click shows " +
            Quoted(kDemoMissingText));
  } else {
    run.CheckCase(ini.file, line, setup, "demo\\setup.exe");
    r.answer =
        "passes: a program (\".exe\") on the CD; it gets the parameter \"-d\" when the menu runs "
        "in debug mode";
  }
  run.report.entries.push_back(std::move(r));
}

void CheckSubMenuSwitch(CheckRun& run, const LoadedIni& ini, const config::MainSettings& s) {
  const auto fileIn = [](const std::string& folder) { return folder + "\\viewer.ini"; };
  const auto isFile = [&run](const std::string& path) { return run.cd.IsFile(path); };
  const std::optional<std::string> folder = launch::FindSubMenuFolder(isFile);
  const DiscEntry file = folder ? run.cd.Find(fileIn(*folder)) : DiscEntry{};
  const int line = ini.layout.LineOf("VIEWER", "Viewer");
  if (s.ViewerSwitch != "on") {
    if (folder && !MeantAsOn(s.ViewerSwitch)) {
      run.Add(ini.file, line, Severity::Note,
              "the CD has " + file.onDisc + ", but Viewer is not \"on\": the entry " +
                  Quoted(mainmenu::kCaptionViewer) + " is hidden");
    }
    return;
  }
  EntryReport r = Launching("main window", "sub-menu", ini.file, line, mainmenu::kCaptionViewer, {});
  if (!folder) {
    // The sub-menu's files in the order the menu looks for them.
    const std::string lookedFor = std::string("neither ") + launch::kSubMenuFolders[0] + "\\viewer.ini nor " +
                                  launch::kSubMenuFolders[1] + "\\viewer.ini is on the CD";
    r.answer = "refuses: " + lookedFor;
    r.message = kViewerMissingText;
    run.Add(ini.file, line, Severity::Error,
            "Viewer=on shows " + Quoted(mainmenu::kCaptionViewer) + ", but " + lookedFor + ": a click shows " +
                Quoted(kViewerMissingText));
    run.report.entries.push_back(std::move(r));
    return;
  }
  r.target = std::string(kShownProgramFolder) + fileIn(*folder);
  r.answer = "opens the sub-menu of " + fileIn(*folder);
  run.report.entries.push_back(std::move(r));
  // The folders the menu would look in after the one it finds.
  bool after = false;
  for (const char* later : launch::kSubMenuFolders) {
    if (after && isFile(fileIn(later))) {
      run.Add(ShownPath(run.cd.Find(fileIn(later)).onDisc), 0, Severity::Note,
              "never read: the sub-menu comes from " + file.onDisc +
                  ", which the menu looks for first");
    }
    after = after || *folder == later;
  }
  CheckSubMenu(run, *folder, file);
}

void CheckLicence(CheckRun& run) {
  const DiscEntry licence = run.cd.Find("lizenz\\lizenz.txt");
  if (licence.kind != DiscEntry::Kind::File) {
    run.Add(
        "", 0, Severity::Warning,
        "the CD has no lizenz\\lizenz.txt, so the licence link " + Quoted(mainmenu::kCaptionLicence) +
            " is hidden");
    return;
  }
  const launch::LaunchPlan plan = launch::MainWindowRule(kShownProgramFolder, "lizenz", "");
  EntryReport r =
      Launching("main window", "licence", ShownPath(licence.onDisc), 0, mainmenu::kCaptionLicence, plan);
  r.target = plan.WorkingFolder + "lizenz.txt";
  CheckTargetOf(run, r, false, "lizenz", "lizenz.txt");
  run.report.entries.push_back(std::move(r));
}

}  // namespace

void CheckMainWindow(CheckRun& run, const LoadedIni& ini) {
  const std::vector<config::SettingRead> reads = config::MainSettingsReads();
  CheckReadKeys(run, ini, reads);
  config::MainSettings s;
  config::ReadMainSettings(MenuPath(ini.native), s);
  const IniLayout& L = ini.layout;

  CheckBack(run, ini, s);
  CheckSwitch(run, ini, "DEMO", "Demo", s.DemoSwitch, mainmenu::kCaptionDemo);
  CheckSwitch(run, ini, "VIEWER", "Viewer", s.ViewerSwitch, mainmenu::kCaptionViewer);
  CheckMnemonics(run, ini.file, L.LineOf("HEADER", "header"), "header", s.Header,
                 mainmenu::EscapeAmpersand(s.Header), true);
  CheckMnemonics(run, ini.file, L.LineOf("HEADER", "header2"), "header2", s.Header2,
                 mainmenu::EscapeAmpersand(s.Header2), true);
  CheckMnemonics(run, ini.file, L.LineOf("VERSION", "Version"), "Version", s.Version, s.Version,
                 false);
  CheckMnemonics(run, ini.file, L.LineOf("SUPPORT", "HOTLINE"), "HOTLINE", s.Hotline, s.Hotline,
                 false);
  CheckMnemonics(run, ini.file, L.LineOf("SUPPORT", "TEL"), "TEL", s.Tel, s.Tel, false);
  CheckMnemonics(run, ini.file, L.LineOf("SUPPORT", "MAIL"), "MAIL", s.Mail, s.Mail, false);

  CheckMainCount(run, ini, s);
  const std::vector<std::string> sections = EntrySections(reads);
  const int shown = menu::ShownSlots(s.Anzahl);
  const int tracked = menu::TrackedSlots(s.Anzahl);
  for (int i = 1; i <= 6; ++i) {
    const config::MenuEntrySettings& e = s.Entries[i - 1];
    const std::string& section = sections[i - 1];
    if (!CheckCounted(run, ini, i, section, e, s.Anzahl, shown, tracked)) continue;
    CheckMnemonics(run, ini.file, L.LineOf(section, "Name"), "Name", e.Name,
                   mainmenu::EscapeAmpersand(e.Name), true);
    CheckHelpCut(run, ini.file, L.LineOf(section, "Hilfstext"), e.Hilfstext, "the main window",
                 mainmenu::kHelpLineLength);
    CheckMnemonics(run, ini.file, L.LineOf(section, "Hilfstext"), "Hilfstext", e.Hilfstext,
                   mainmenu::EntryHelpLine(e.Hilfstext), true);

    const launch::LaunchPlan plan = launch::MainWindowRule(kShownProgramFolder, e.Pfad, e.Datei);
    EntryReport r = Launching("main window", std::to_string(i), ini.file,
                              L.LineOf(section, "Datei"), e.Name, plan);
    CheckTargetOf(run, r, false, e.Pfad, e.Datei);
    run.report.entries.push_back(std::move(r));
  }
  CheckDemo(run, ini, s);
  CheckSubMenuSwitch(run, ini, s);
  CheckLicence(run);
}

}  // namespace authoring

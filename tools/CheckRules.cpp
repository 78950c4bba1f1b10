#include "tools/CheckRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "config/IniFile.h"
#include "config/Settings.h"
#include "launch/NeedfulThings.h"
#include "launch/Val.h"
#include "mainmenu/MainLayout.h"
#include "platform/System.h"
#include "platform/Vcl.h"
#include "platform/common/Codepage.h"
#include "submenu/SubMenuLayout.h"
#include "tools/CheckFiles.h"
#include "tools/CheckIni.h"
#include "tools/CheckText.h"

namespace authoring {
namespace {

// --- the menu's own texts, quoted to the author as the user will read them -----------------
const char kIniMissingText[] = "ACHTUNG - ini-Datei nicht gefunden!";
const char kDemoMissingText[] =
    "Die Demosoftware befindet sich nicht im Verzeichnis Demo. Setzten Sie sich bitte mit der "
    "Hotline in Verbindung.";
const char kViewerMissingText[] =
    "Die Zusatzsoftware befindet sich weder im Verzeichnis Viewer noch im Verzeichnis "
    "Zusatzsoftware. Setzten Sie sich bitte mit der Hotline in Verbindung.";

std::string NotFoundText(const std::string& target) {
  return "Die Datei " + target +
         " konnte auf der CD nicht gefunden werden. Wenden Sie sich bitte an die Hotline.";
}
std::string NoProgramText(const std::string& target) {
  return "Die Datei " + target +
         " kann nicht ge\xF6"
         "ffnet werden, da das ben\xF6tigte Programm nicht installiert ist.";
}
// The picture loader's text; the system's own description of the failure, at its end, varies.
std::string CannotOpenText(const std::string& path) {
  return "Datei " + path +
         " kann nicht ge\xF6"
         "ffnet werden. \x85";
}
// What the shell answers for a name that no file has.
std::string ShellNotFoundText() { return "ShellExecute-Fehler - " + launch::ShellErrorText(2); }

// Extensions that every Windows has a program for. Others (".pdf", ".doc") open only where the
// user has installed one.
constexpr std::array<const char*, 31> kAlwaysRegistered = {
    ".txt",  ".htm", ".html", ".exe", ".com", ".bat", ".cmd", ".msi", ".bmp", ".gif", ".jpg",
    ".jpeg", ".png", ".ico",  ".rtf", ".wri", ".hlp", ".chm", ".ini", ".inf", ".reg", ".url",
    ".lnk",  ".wav", ".mid",  ".avi", ".mp3", ".wma", ".wmv", ".xml", ".zip"};

constexpr std::array<const char*, 5> kBrands = {"quarel", "meldor", "povane", "zempa", "custom"};
constexpr std::array<const char*, 9> kMeantAsOn = {"on", "yes", "ja", "true", "1",
                                                   "an", "ein", "y",  "j"};

constexpr int kMainHelpLength = 49;
constexpr int kSubMenuHelpLength = 40;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The menu's reader compares names without regard to the case of ASCII letters only.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A switch value other than "on" that its author most likely meant as "on".
bool MeantAsOn(const std::string& value) {
  const std::string lower = Lower(value);
  return value != "on" && std::any_of(kMeantAsOn.begin(), kMeantAsOn.end(),
                                      [&](const char* m) { return lower == m; });
}

bool IsExactCount(const std::string& count) {
  return count.size() == 1 && count[0] >= '1' && count[0] <= '6';
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsAbsoluteElsewhere(const std::string& path) {
  return (path.size() > 1 && path[1] == ':') || StartsWith(path, "\\\\") || StartsWith(path, "//");
}

std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The candidate a misspelt name most likely meant, when one is close enough.
std::optional<std::string> Nearest(const std::string& name,
                                   const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  std::size_t bestDistance = 0;
  for (const std::string& c : candidates) {
    const std::size_t d = Distance(Lower(name), Lower(c));
    const std::size_t longer = std::max(name.size(), c.size());
    if (d == 0 || d > 2 || 2 * d >= longer) continue;
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

// Where a label shows "&" as a mnemonic: the single ampersands of the text it is given.
std::vector<std::size_t> MnemonicMarkers(const std::string& shown) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '&') continue;
    if (i + 1 < shown.size() && shown[i + 1] == '&') {
      ++i;
    } else {
      at.push_back(i);
    }
  }
  return at;
}

std::string Rows(int first, int last) { return std::to_string(first) + "-" + std::to_string(last); }

// The six entry sections ("BUTTON1", "ButtON2", ...) as the reader asks for them.
std::vector<std::string> EntrySections(const std::vector<config::SettingRead>& reads) {
  std::vector<std::string> sections;
  for (const config::SettingRead& r : reads)
    if (r.Key == "Name") sections.push_back(r.Section);
  return sections;
}

EntryReport Launching(const char* window, const std::string& entry, const std::string& file,
                      int line, const std::string& name, const launch::LaunchPlan& plan) {
  return {window,      entry,           file, line, name, plan.WorkingFolder,
          plan.Target, plan.Parameters, {},   {}};
}

struct LoadedIni {
  std::string file;  // as shown
  std::filesystem::path native;
  IniLayout layout;
  bool bomHidesHeader = false;
};

class Checker {
 public:
  Checker(const std::filesystem::path& root, const CheckOptions& options)
      : cd_(root), options_(options) {}
  CheckReport Run();

 private:
  void Add(const std::string& file, int line, Severity s, std::string message) {
    report_.findings.push_back({file, line, s, std::move(message)});
  }
  std::optional<LoadedIni> Load(const DiscEntry& entry, const std::string& asked);
  void CheckEncoding(const LoadedIni& ini, const std::string& text);
  void CheckNames(const LoadedIni& ini, const std::vector<config::SettingRead>& reads);
  void CheckLengths(const LoadedIni& ini, const std::vector<config::SettingRead>& reads);
  void CheckCase(const std::string& file, int line, const DiscEntry& e, const std::string& asked);
  void CheckMnemonics(const std::string& file, int line, const std::string& what,
                      const std::string& value, const std::string& shown, bool firstDoubled);

  bool CheckCounted(const LoadedIni& ini, int i, const std::string& section,
                    const config::MenuEntrySettings& e, const std::string& count, int shown,
                    int tracked);
  void CheckMain(const LoadedIni& ini);
  void CheckBack(const LoadedIni& ini, const config::MainSettings& s);
  void CheckSwitch(const LoadedIni& ini, const char* section, const char* key,
                   const std::string& value, const char* entryName);
  void CheckMainCount(const LoadedIni& ini, const config::MainSettings& s);
  void CheckDemo(const LoadedIni& ini, const config::MainSettings& s);
  void CheckSubMenuSwitch(const LoadedIni& ini, const config::MainSettings& s);
  void CheckLicence();
  void CheckSubMenu(const std::string& folder, const DiscEntry& file);

  // What the target check and the shell make of a composed target; fills the entry's answer
  // and adds the findings.
  struct TargetContext {
    bool subMenu = false;
    std::string pfad, datei;
    std::string subMenuFolder;
  };
  void EvaluateTarget(EntryReport& r, const TargetContext& ctx);

  CdFolder cd_;
  CheckOptions options_;
  CheckReport report_;
};

std::optional<LoadedIni> Checker::Load(const DiscEntry& entry, const std::string& asked) {
  LoadedIni ini;
  ini.file = ShownPath(entry.onDisc);
  ini.native = entry.native;
  std::string bytes;
  if (platform::ReadWholeFile(entry.native.string(), bytes) != platform::ReadStatus::Ok) {
    Add(ini.file, 0, Severity::Error,
        "cannot be read; the menu would read it as a file without keys");
    return std::nullopt;
  }
  const std::string text = config::ProfileText(std::move(bytes));
  ini.layout = LayOut(text);
  if (StartsWith(text, "\xEF\xBB\xBF")) {
    const std::size_t first = text.find_first_not_of(" \t\v", 3);
    ini.bomHidesHeader = first != std::string::npos && text[first] == '[';
  }
  CheckCase(ini.file, 0, entry, asked);
  CheckEncoding(ini, text);
  return ini;
}

void Checker::CheckEncoding(const LoadedIni& ini, const std::string& text) {
  if (ini.bomHidesHeader) {
    Add(ini.file, 1, Severity::Error,
        "the file starts with a UTF-8 byte-order mark, which the menu takes as part of line 1: "
        "it does not see the section header there, so the keys below it are never read; save "
        "the file as Windows-1252 (ANSI) without a byte-order mark");
  }
  if (!LooksLikeUtf8(text)) return;
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    } else if (static_cast<unsigned char>(text[i]) >= 0x80 &&
               !(line == 1 && i < 3 && StartsWith(text, "\xEF\xBB\xBF"))) {
      std::size_t end = text.find_first_of("\r\n", i);
      if (end == std::string::npos) end = text.size();
      const std::string shown = text.substr(lineStart, std::min<std::size_t>(end - lineStart, 60));
      Add(ini.file, line, Severity::Warning,
          "the file is saved as UTF-8, but the menu reads Windows-1252 (ANSI): " +
              Quoted(Cp1252FromUtf8(shown)) + " shows as " + Quoted(shown));
      return;
    }
  }
}

void Checker::CheckNames(const LoadedIni& ini, const std::vector<config::SettingRead>& reads) {
  std::vector<std::string> sections;
  for (const config::SettingRead& r : reads) {
    if (std::none_of(sections.begin(), sections.end(),
                     [&](const std::string& s) { return s == r.Section; }))
      sections.push_back(r.Section);
  }
  const auto keysOf = [&reads](const std::string& section) {
    std::vector<std::string> keys;
    for (const config::SettingRead& r : reads)
      if (r.Section == section) keys.push_back(r.Key);
    return keys;
  };
  const auto readSection = [&sections](const std::string& name) -> std::optional<std::string> {
    for (const std::string& s : sections)
      if (Lower(s) == Lower(name)) return s;
    return std::nullopt;
  };

  if (!ini.bomHidesHeader) {
    for (const IniKey& k : ini.layout.outside) {
      const bool known = std::any_of(reads.begin(), reads.end(), [&](const config::SettingRead& r) {
        return Lower(r.Key) == Lower(k.name);
      });
      Add(ini.file, k.line, known ? Severity::Warning : Severity::Note,
          "key " + k.name + " stands before the first section header, so the menu never reads it");
    }
  }
  std::set<std::string> seen;
  for (const IniSection& s : ini.layout.sections) {
    const std::optional<std::string> read = readSection(s.name);
    if (!read) {
      const std::string lower = Lower(s.name);
      if (StartsWith(lower, "button") && lower.size() > 6 &&
          std::all_of(lower.begin() + 6, lower.end(),
                      [](char c) { return c >= '0' && c <= '9'; })) {
        Add(ini.file, s.line, Severity::Warning,
            "section [" + s.name +
                "] is never read: the menu reads six entries at most, [BUTTON1] to [ButtON6]");
      } else if (const auto near = Nearest(s.name, sections)) {
        Add(ini.file, s.line, Severity::Warning,
            "section [" + s.name + "] is never read; the nearest section the menu reads is [" +
                *near + "]");
      } else {
        Add(ini.file, s.line, Severity::Note, "section [" + s.name + "] is never read by the menu");
      }
      continue;
    }
    if (!seen.insert(Lower(*read)).second) {
      const IniSection* first = ini.layout.Section(*read);
      Add(ini.file, s.line, Severity::Warning,
          "section [" + s.name + "] appears again (first at line " + std::to_string(first->line) +
              "): the menu reads only the first one, so the keys here are never read");
      continue;
    }
    const std::vector<std::string> keys = keysOf(*read);
    std::set<std::string> seenKeys;
    for (const IniKey& k : s.keys) {
      const auto match = std::find_if(keys.begin(), keys.end(), [&](const std::string& key) {
        return Lower(key) == Lower(k.name);
      });
      if (match != keys.end()) {
        if (!seenKeys.insert(Lower(k.name)).second) {
          Add(ini.file, k.line, Severity::Warning,
              "key " + k.name + " appears again in [" + s.name + "] (first at line " +
                  std::to_string(ini.layout.Key(*read, *match)->line) +
                  "): the menu reads only the first one");
        }
        continue;
      }
      const auto elsewhere =
          std::find_if(reads.begin(), reads.end(),
                       [&](const config::SettingRead& r) { return Lower(r.Key) == Lower(k.name); });
      if (elsewhere != reads.end()) {
        Add(ini.file, k.line, Severity::Warning,
            "key " + k.name + " in [" + s.name + "] is never read: the menu reads " +
                elsewhere->Key + " in [" + elsewhere->Section + "]");
      } else if (const auto near = Nearest(k.name, keys)) {
        Add(ini.file, k.line, Severity::Warning,
            "key " + k.name + " in [" + s.name +
                "] is never read; the nearest key the menu reads there is " + *near);
      } else {
        Add(ini.file, k.line, Severity::Note,
            "key " + k.name + " in [" + s.name + "] is never read by the menu");
      }
    }
    for (int line : s.plainLines) {
      Add(ini.file, line, Severity::Warning,
          "this line in [" + s.name + "] is no key (it has no \"=\"): the menu ignores it");
    }
  }
}

void Checker::CheckLengths(const LoadedIni& ini, const std::vector<config::SettingRead>& reads) {
  for (const config::SettingRead& r : reads) {
    const IniKey* k = ini.layout.Key(r.Section, r.Key);
    if (k && k->value.size() > config::kMaxValueLength) {
      Add(ini.file, k->line, Severity::Warning,
          r.Key + " in [" + r.Section + "] has " + std::to_string(k->value.size()) +
              " characters; the menu reads only the first 2047");
    }
  }
}

void Checker::CheckCase(const std::string& file, int line, const DiscEntry& e,
                        const std::string& asked) {
  if (!e.caseDiffers) return;
  Add(file, line, Severity::Warning,
      "the letter case differs: the menu asks for " + Quoted(asked) + ", the CD has " +
          Quoted(e.onDisc) + "; Windows finds it whatever the case, a Linux file system may not");
}

void Checker::CheckMnemonics(const std::string& file, int line, const std::string& what,
                             const std::string& value, const std::string& shown,
                             bool firstDoubled) {
  const std::vector<std::size_t> markers = MnemonicMarkers(shown);
  if (markers.empty()) return;
  const std::size_t at = markers.front();
  const std::string next = at + 1 < shown.size() ? Quoted(shown.substr(at + 1, 1)) : std::string();
  const std::string effect =
      next.empty()
          ? "a trailing \"&\" is not drawn"
          : "an \"&\" there is not drawn but underlines the character after it (" + next + ")";
  const std::string rule = firstDoubled
                               ? "the window doubles only the first \"&\" of it, so " + effect
                               : "this text is drawn without doubling \"&\", so " + effect +
                                     "; write \"&&\" for one \"&\"";
  Add(file, line, Severity::Warning, what + "=" + Quoted(value) + ": " + rule);
}

// What the count makes of entry i, the same in both windows: an entry configured beyond the
// count, shown but not tracked, tracked but empty or without a name. True when the entry is
// tracked and configured, so that its texts and its target are checked next.
bool Checker::CheckCounted(const LoadedIni& ini, int i, const std::string& section,
                           const config::MenuEntrySettings& e, const std::string& count, int shown,
                           int tracked) {
  const IniLayout& L = ini.layout;
  const std::string entry = "entry " + std::to_string(i);
  const bool configured =
      !(e.Name.empty() && e.Pfad.empty() && e.Datei.empty() && e.Hilfstext.empty());
  if (i > tracked) {
    if (i > shown && configured) {
      Add(ini.file, L.SectionLine(section), Severity::Warning,
          entry + " ([" + section + "]) is configured, but Anzahl=" + Quoted(count) + " hides it");
    } else if (i <= shown && !e.Name.empty()) {
      Add(ini.file, L.LineOf(section, "Name"), Severity::Warning,
          entry + " " + Quoted(e.Name) +
              " is shown but never reacts to the pointer: the number at the start of Anzahl=" +
              Quoted(count) + " makes only entries up to " + std::to_string(tracked) + " react");
    }
    return false;
  }
  if (!configured) {
    Add(ini.file, L.SectionLine(section), Severity::Warning,
        entry + " counts (Anzahl=" + Quoted(count) + ") but [" + section +
            "] configures nothing: an empty slot raises its frame, and a click shows " +
            Quoted(NotFoundText("")));
    return false;
  }
  if (e.Name.empty()) {
    Add(ini.file, L.SectionLine(section), Severity::Warning,
        entry + " reacts to the pointer but has no Name: its slot shows no caption");
  }
  return true;
}

// --- the main window ------------------------------------------------------------------------
void Checker::CheckMain(const LoadedIni& ini) {
  const std::vector<config::SettingRead> reads = config::MainSettingsReads();
  CheckNames(ini, reads);
  CheckLengths(ini, reads);
  config::MainSettings s;
  config::ReadMainSettings(ini.native.string(), s);
  const IniLayout& L = ini.layout;

  CheckBack(ini, s);
  CheckSwitch(ini, "DEMO", "Demo", s.DemoSwitch, "Demo-Versionen");
  CheckSwitch(ini, "VIEWER", "Viewer", s.ViewerSwitch, "Zusatzsoftware");
  CheckMnemonics(ini.file, L.LineOf("HEADER", "header"), "header", s.Header,
                 mainmenu::EscapeAmpersand(s.Header), true);
  CheckMnemonics(ini.file, L.LineOf("HEADER", "header2"), "header2", s.Header2,
                 mainmenu::EscapeAmpersand(s.Header2), true);
  CheckMnemonics(ini.file, L.LineOf("VERSION", "Version"), "Version", s.Version, s.Version, false);
  CheckMnemonics(ini.file, L.LineOf("SUPPORT", "HOTLINE"), "HOTLINE", s.Hotline, s.Hotline, false);
  CheckMnemonics(ini.file, L.LineOf("SUPPORT", "TEL"), "TEL", s.Tel, s.Tel, false);
  CheckMnemonics(ini.file, L.LineOf("SUPPORT", "MAIL"), "MAIL", s.Mail, s.Mail, false);

  CheckMainCount(ini, s);
  const std::vector<std::string> sections = EntrySections(reads);
  const int shown = IsExactCount(s.Anzahl) ? s.Anzahl[0] - '0' : 6;
  const int tracked = std::clamp(launch::CountNumber(s.Anzahl), 1, 6);
  for (int i = 1; i <= 6; ++i) {
    const config::MenuEntrySettings& e = s.Entries[i - 1];
    const std::string& section = sections[i - 1];
    if (!CheckCounted(ini, i, section, e, s.Anzahl, shown, tracked)) continue;
    CheckMnemonics(ini.file, L.LineOf(section, "Name"), "Name", e.Name,
                   mainmenu::EscapeAmpersand(e.Name), true);
    if (e.Hilfstext.size() > static_cast<std::size_t>(kMainHelpLength)) {
      Add(ini.file, L.LineOf(section, "Hilfstext"), Severity::Warning,
          "Hilfstext has " + std::to_string(e.Hilfstext.size()) +
              " characters; the main window shows only the first 49: " +
              Quoted(e.Hilfstext.substr(0, kMainHelpLength)));
    }
    CheckMnemonics(ini.file, L.LineOf(section, "Hilfstext"), "Hilfstext", e.Hilfstext,
                   mainmenu::EntryHelpLine(e.Hilfstext), true);

    const launch::LaunchPlan plan = launch::MainWindowRule(kShownProgramFolder, e.Pfad, e.Datei);
    EntryReport r = Launching("main window", std::to_string(i), ini.file,
                              L.LineOf(section, "Datei"), e.Name, plan);
    EvaluateTarget(r, {false, e.Pfad, e.Datei, {}});
    report_.entries.push_back(std::move(r));
  }
  CheckDemo(ini, s);
  CheckSubMenuSwitch(ini, s);
  CheckLicence();
}

void Checker::CheckBack(const LoadedIni& ini, const config::MainSettings& s) {
  const int line = ini.layout.LineOf("BACK", "back");
  const std::string& back = s.Back;
  const bool brand =
      std::any_of(kBrands.begin(), kBrands.end(), [&](const char* b) { return back == b; });
  if (!back.empty() && !brand) {
    const auto near = std::find_if(kBrands.begin(), kBrands.end(),
                                   [&](const char* b) { return Lower(back) == b; });
    if (near != kBrands.end()) {
      Add(ini.file, line, Severity::Warning,
          "back=" + Quoted(back) + " is not " + Quoted(*near) +
              ": the brand values are exact and in lower case, so the window shows no picture "
              "(only its grey) and no default title");
    } else {
      Add(ini.file, line, Severity::Warning,
          "back=" + Quoted(back) +
              " is none of \"quarel\", \"meldor\", \"povane\", \"zempa\", \"custom\" or empty: the "
              "window shows no picture (only its grey) and no default title");
    }
  }
  if ((back.empty() || back == "custom") && s.Header.empty() && s.Header2.empty()) {
    Add(ini.file, ini.layout.LineOf("HEADER", "header"), Severity::Note,
        "the window shows no title: header is empty, and back=" + Quoted(back) +
            " gives no default title");
  }
  if (back != "custom") return;

  const DiscEntry x = cd_.Find("xtra.jpg");
  const std::string shownPath = std::string(kShownProgramFolder) + "xtra.jpg";
  const std::string consequence =
      ", and composition stops there: the title, the entries and the licence link stay as designed";
  if (x.kind != DiscEntry::Kind::File) {
    Add(ini.file, line, Severity::Error,
        "back=custom needs the picture xtra.jpg at the CD's root (the menu looks for it in the "
        "current folder, the CD's root when autorun or the user starts it there), but it is not "
        "there: the user sees " +
            Quoted(CannotOpenText(shownPath)) + consequence);
    return;
  }
  CheckCase(ini.file, line, x, "xtra.jpg");
  std::string bytes;
  std::string failure;
  vcl::TPicture picture;
  if (platform::ReadWholeFile(x.native.string(), bytes) != platform::ReadStatus::Ok) {
    failure = CannotOpenText(shownPath);
  } else {
    try {
      picture.LoadFromJpegData(bytes.data(), bytes.size());
    } catch (const vcl::EPictureError& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    Add(ShownPath(x.onDisc), 0, Severity::Error,
        "xtra.jpg is no picture the menu can show: the user sees " + Quoted(failure) + consequence);
    return;
  }
  if (picture.Width() != 580 || picture.Height() != 420) {
    Add(ShownPath(x.onDisc), 0, Severity::Note,
        "xtra.jpg is " + std::to_string(picture.Width()) + " x " +
            std::to_string(picture.Height()) +
            " pixels; the window shows it from its top-left corner in an area of 585 x 425 (the "
            "brand pictures are 580 x 420)");
  }
  Add(ini.file, line, Severity::Note,
      "xtra.jpg is looked up in the current folder, not beside the program: a start from another "
      "folder (a shortcut, a command line) shows " +
          Quoted(CannotOpenText("\x85\\xtra.jpg")));
}

void Checker::CheckSwitch(const LoadedIni& ini, const char* section, const char* key,
                          const std::string& value, const char* entryName) {
  if (!MeantAsOn(value)) return;
  Add(ini.file, ini.layout.LineOf(section, key), Severity::Warning,
      std::string(key) + "=" + Quoted(value) +
          " is not \"on\": the switch is exact and in lower case, so the entry " +
          Quoted(entryName) + " stays hidden");
}

void Checker::CheckMainCount(const LoadedIni& ini, const config::MainSettings& s) {
  if (IsExactCount(s.Anzahl)) return;
  const int v = launch::CountNumber(s.Anzahl);
  const int tracked = std::clamp(v, 1, 6);
  const IniKey* key = ini.layout.Key("BUTTONS", "Anzahl");
  std::string message =
      key ? "Anzahl=" + Quoted(s.Anzahl) + " is not one of \"1\" to \"6\""
          : "[BUTTONS] Anzahl is missing, which is not one of \"1\" to \"6\" either";
  message +=
      ": all six slots stay at their design places, 30 pixels apart, with their captions shown";
  if (tracked == 1) {
    message += "; the number it starts with, " + std::to_string(v) +
               ", makes only entry 1 react to the pointer (rows 91-149)";
  } else {
    message += "; the number it starts with, " + std::to_string(v) + ", makes entries 1 to " +
               std::to_string(tracked) + " react to the pointer in bands 60 pixels high (rows";
    for (int k = 1; k <= tracked; ++k)
      message += std::string(k > 1 ? "," : "") + " " + Rows(31 + 60 * k, 89 + 60 * k);
    message += "), which do not match the captions";
  }
  const bool demo = s.DemoSwitch == "on";
  const bool viewer = s.ViewerSwitch == "on";
  if (tracked >= 4 && (demo || viewer)) {
    message += "; entry 4's band (rows 271-329) covers the entry " +
               std::string(demo ? "\"Demo-Versionen\"" : "") +
               (demo && viewer ? " and the entry " : "") + (viewer ? "\"Zusatzsoftware\"" : "") +
               ", so one place raises two frames and a click there opens entry 4";
  }
  Add(ini.file, key ? key->line : ini.layout.LineOf("BUTTONS", "Anzahl"), Severity::Warning,
      message);
}

void Checker::CheckDemo(const LoadedIni& ini, const config::MainSettings& s) {
  const DiscEntry setup = cd_.Find("demo\\setup.exe");
  const int line = ini.layout.LineOf("DEMO", "Demo");
  if (s.DemoSwitch != "on") {
    if (setup.kind == DiscEntry::Kind::File && !MeantAsOn(s.DemoSwitch)) {
      Add(ini.file, line, Severity::Note,
          "the CD has " + setup.onDisc +
              ", but Demo is not \"on\": the entry \"Demo-Versionen\" is hidden");
    }
    return;
  }
  const std::string folder = std::string(kShownProgramFolder) + "demo\\";
  EntryReport r = Launching("main window", "demo", ini.file, line, "Demo-Versionen",
                            {folder, folder + "setup.exe", ""});
  if (setup.kind != DiscEntry::Kind::File) {
    r.answer = "refuses: the demo installer demo\\setup.exe is not on the CD";
    r.message = kDemoMissingText;
    Add(ini.file, line, Severity::Error,
        "Demo=on shows \"Demo-Versionen\", but demo\\setup.exe is not on the CD: a click shows " +
            Quoted(kDemoMissingText));
  } else {
    CheckCase(ini.file, line, setup, "demo\\setup.exe");
    r.answer =
        "passes: a program (\".exe\") on the CD; it gets the parameter \"-d\" when the menu runs "
        "in debug mode";
  }
  report_.entries.push_back(std::move(r));
}

void Checker::CheckSubMenuSwitch(const LoadedIni& ini, const config::MainSettings& s) {
  const DiscEntry viewer = cd_.Find("Viewer\\viewer.ini");
  const DiscEntry zusatz = cd_.Find("Zusatzsoftware\\viewer.ini");
  const bool hasViewer = viewer.kind == DiscEntry::Kind::File;
  const bool hasZusatz = zusatz.kind == DiscEntry::Kind::File;
  const int line = ini.layout.LineOf("VIEWER", "Viewer");
  if (s.ViewerSwitch != "on") {
    if ((hasViewer || hasZusatz) && !MeantAsOn(s.ViewerSwitch)) {
      Add(ini.file, line, Severity::Note,
          "the CD has " + (hasViewer ? viewer : zusatz).onDisc +
              ", but Viewer is not \"on\": the entry \"Zusatzsoftware\" is hidden");
    }
    return;
  }
  EntryReport r = Launching("main window", "sub-menu", ini.file, line, "Zusatzsoftware", {});
  if (!hasViewer && !hasZusatz) {
    r.answer = "refuses: neither Viewer\\viewer.ini nor Zusatzsoftware\\viewer.ini is on the CD";
    r.message = kViewerMissingText;
    Add(ini.file, line, Severity::Error,
        "Viewer=on shows \"Zusatzsoftware\", but neither Viewer\\viewer.ini nor "
        "Zusatzsoftware\\viewer.ini is on the CD: a click shows " +
            Quoted(kViewerMissingText));
    report_.entries.push_back(std::move(r));
    return;
  }
  const std::string folder = hasViewer ? "Viewer" : "Zusatzsoftware";
  r.target = std::string(kShownProgramFolder) + folder + "\\viewer.ini";
  r.answer = "opens the sub-menu of " + folder + "\\viewer.ini";
  report_.entries.push_back(std::move(r));
  if (hasViewer && hasZusatz) {
    Add(ShownPath(zusatz.onDisc), 0, Severity::Note,
        "never read: the sub-menu comes from " + viewer.onDisc +
            ", which the menu looks for first");
  }
  CheckSubMenu(folder, hasViewer ? viewer : zusatz);
}

void Checker::CheckLicence() {
  const DiscEntry licence = cd_.Find("lizenz\\lizenz.txt");
  if (licence.kind != DiscEntry::Kind::File) {
    Add("", 0, Severity::Warning,
        "the CD has no lizenz\\lizenz.txt, so the licence link \"Lizenzbedingungen\" is hidden");
    return;
  }
  const launch::LaunchPlan plan = launch::MainWindowRule(kShownProgramFolder, "lizenz", "");
  EntryReport r =
      Launching("main window", "licence", ShownPath(licence.onDisc), 0, "Lizenzbedingungen", plan);
  r.target = plan.WorkingFolder + "lizenz.txt";
  EvaluateTarget(r, {false, "lizenz", "lizenz.txt", {}});
  report_.entries.push_back(std::move(r));
}

// --- the sub-menu ---------------------------------------------------------------------------
void Checker::CheckSubMenu(const std::string& folder, const DiscEntry& file) {
  const std::optional<LoadedIni> loaded = Load(file, folder + "\\viewer.ini");
  if (!loaded) return;
  const LoadedIni& ini = *loaded;
  report_.subMenuFile = ini.file;
  const std::vector<config::SettingRead> reads = config::SubMenuSettingsReads();
  CheckNames(ini, reads);
  CheckLengths(ini, reads);
  config::SubMenuSettings s;
  config::ReadSubMenuSettings(ini.native.string(), s);
  const IniLayout& L = ini.layout;

  const int shown = submenu::ShownSlots(s.Anzahl);
  const int v = launch::CountNumber(s.Anzahl);
  const int tracked = std::clamp(v, 1, 6);
  if (!IsExactCount(s.Anzahl)) {
    const IniKey* key = L.Key("BUTTONS", "Anzahl");
    std::string message =
        key ? "Anzahl=" + Quoted(s.Anzahl) + " is not one of \"1\" to \"6\""
            : "[BUTTONS] Anzahl is missing, which is not one of \"1\" to \"6\" either";
    message +=
        ": the sub-menu hides no slot (all six captions and markers show), and the number it "
        "starts with, " +
        std::to_string(v) + ", makes " +
        (tracked == 1 ? std::string("only entry 1") : "entries 1 to " + std::to_string(tracked)) +
        " react to the pointer";
    Add(ini.file, key ? key->line : L.SectionLine("BUTTONS"), Severity::Warning, message);
  }
  const std::vector<std::string> sections = EntrySections(reads);
  for (int i = 1; i <= 6; ++i) {
    const config::MenuEntrySettings& e = s.Entries[i - 1];
    const std::string& section = sections[i - 1];
    if (!CheckCounted(ini, i, section, e, s.Anzahl, shown, tracked)) continue;
    CheckMnemonics(ini.file, L.LineOf(section, "Name"), "Name", e.Name, e.Name, false);
    if (e.Hilfstext.size() > static_cast<std::size_t>(kSubMenuHelpLength)) {
      Add(ini.file, L.LineOf(section, "Hilfstext"), Severity::Warning,
          "Hilfstext has " + std::to_string(e.Hilfstext.size()) +
              " characters; the sub-menu shows only the first 40: " +
              Quoted(e.Hilfstext.substr(0, kSubMenuHelpLength)));
    }
    CheckMnemonics(ini.file, L.LineOf(section, "Hilfstext"), "Hilfstext", e.Hilfstext,
                   submenu::HelpLine(e.Hilfstext), false);

    const launch::LaunchPlan plan =
        launch::SubMenuRule(kShownProgramFolder, folder, e.Pfad, e.Datei);
    EntryReport r = Launching("sub-menu", std::to_string(i), ini.file, L.LineOf(section, "Datei"),
                              e.Name, plan);
    EvaluateTarget(r, {true, e.Pfad, e.Datei, folder});
    report_.entries.push_back(std::move(r));
  }
}

// --- targets --------------------------------------------------------------------------------
void Checker::EvaluateTarget(EntryReport& r, const TargetContext& ctx) {
  const std::string& target = r.target;
  const std::string extension = launch::TargetExtension(target);
  const bool web = launch::IsWebAddress(target);
  const std::string stripped = launch::StripLeadingSeparators(ctx.pfad);
  const std::string file = ctx.subMenu ? ctx.datei : launch::ExtractCommand(ctx.datei);
  const std::string where = r.file;
  const int line = r.line;

  // Where on the CD the target lies, when it lies on the CD at all.
  std::optional<std::string> onCd;
  if (!r.folder.empty()) {
    onCd = target.substr(std::string(kShownProgramFolder).size());
  } else if (!IsAbsoluteElsewhere(target)) {
    onCd = target;
  }
  const DiscEntry found = onCd ? cd_.Find(*onCd) : DiscEntry{};
  const bool isFile = found.kind == DiscEntry::Kind::File;
  std::string noDrive;
  if (stripped.size() > 1 && stripped[1] == ':') {
    noDrive = "Pfad=" + Quoted(ctx.pfad) +
              " names no drive: the menu takes it as a folder below "
              "the CD's root";
  }
  // A target that is on the CD may still be named in a way that works by chance.
  const auto foundOnCd = [&] {
    CheckCase(where, line, found, *onCd);
    if (!noDrive.empty()) {
      Add(where, line, Severity::Warning, noDrive);
    } else if (stripped != ctx.pfad && ctx.pfad.find("..") != std::string::npos &&
               ctx.pfad.find("..") < ctx.pfad.size() - stripped.size()) {
      Add(where, line, Severity::Warning,
          "Pfad=" + Quoted(ctx.pfad) +
              " begins with parent steps, which the menu drops: it means " + Quoted(r.folder) +
              ", below the CD's root");
    }
  };
  // The target's folder below the CD's root, "" or ending with a backslash.
  const std::string folderOnCd =
      onCd ? onCd->substr(0, onCd->size() - std::min(onCd->size(), file.size())) : "";

  if (web) {
    const bool address =
        r.folder.empty() && (StartsWith(file, "http://") || StartsWith(file, "https://"));
    if (address) {
      r.answer = "passes: a web address, handed to the browser without a file check";
      return;
    }
    if (isFile) {
      foundOnCd();
      r.answer =
          "passes without a file check, as its name contains \"http\"; the file is on the CD";
      return;
    }
    r.answer =
        "passes without a file check, as its name contains \"http\", but it is no web address and "
        "no file on the CD: the shell fails";
    r.message = ShellNotFoundText();
    Add(where, line, Severity::Error,
        Quoted(target) +
            " contains \"http\", so the target check takes it for a web address and skips the "
            "file check, but it is neither a web address nor a file on the CD" +
            std::string(
                StartsWith(file, "http") && !r.folder.empty()
                    ? " (a web address needs an empty Pfad: the folder stands in front of it)"
                    : "") +
            ": the shell fails and the user sees " + Quoted(r.message));
    return;
  }
  if (extension == ".htm" || extension == ".html") {
    if (isFile) {
      foundOnCd();
      r.answer = "passes: a web page (" + Quoted(extension) +
                 "), opened without a file check; the file is on the CD";
      return;
    }
    r.answer =
        "passes as a web page without a file check, but the file is not on the CD: the shell fails";
    r.message = ShellNotFoundText();
    Add(where, line, Severity::Error,
        Quoted(target) + " passes the target check as a web page (" + Quoted(extension) +
            ") without a file check, but there is no such file on the CD: the shell fails and "
            "the user sees " +
            Quoted(r.message));
    return;
  }
  if (!onCd) {
    r.answer = "not checked: an absolute path, outside the CD";
    r.message = NotFoundText(target);
    Add(where, line, Severity::Warning,
        Quoted(target) +
            " is an absolute path outside the CD: the check cannot see whether the user's PC "
            "has it; where it does not, the user sees " +
            Quoted(r.message));
    return;
  }

  if (!isFile) {
    // The main window's blank split: a name with a blank that exists whole on the CD.
    if (!ctx.subMenu && ctx.datei.find(' ') != std::string::npos &&
        cd_.IsFile(folderOnCd + ctx.datei)) {
      r.answer = "refuses: the blank in Datei splits the file name";
      r.message = NotFoundText(target);
      Add(where, line, Severity::Error,
          "Datei=" + Quoted(ctx.datei) + " is split at its first blank: the menu looks for " +
              Quoted(target) + " with the parameters " + Quoted(r.parameters) +
              ", and the user sees " + Quoted(r.message) + "; the file on the CD is " +
              Quoted(ctx.datei) + ": rename it without blanks");
      return;
    }
    const bool folder = found.kind == DiscEntry::Kind::Folder;
    const std::string reason = folder ? "a folder, not a file" : "no such file on the CD";
    std::string hints;
    const auto hint = [&hints](const std::string& h) { hints += "; " + h; };
    if (ctx.datei.empty()) hint("Datei is empty");
    if (!ctx.subMenu && !ctx.datei.empty() && ctx.datei.front() == ' ')
      hint("Datei begins with a blank, so its command part is empty");
    if (!noDrive.empty()) hint(noDrive);
    const std::string lowered = Lower(target);
    if (lowered.find("http") != std::string::npos)
      hint("the check takes a target for a web address only where \"http\" is in lower case");
    if (StartsWith(Lower(file), "www.")) hint("a web address needs \"http://\" in front");
    if (ctx.subMenu && ctx.datei.find(' ') != std::string::npos &&
        cd_.IsFile(folderOnCd + launch::ExtractCommand(ctx.datei))) {
      hint("the sub-menu takes Datei whole, as one file name: it has no parameters");
    }
    if (ctx.subMenu && r.folder.empty() && cd_.IsFile(ctx.subMenuFolder + "\\" + ctx.datei)) {
      hint("with no Pfad the sub-menu looks in the current folder (the CD's root), not in " +
           ctx.subMenuFolder + "\\");
    }
    r.answer = "refuses: " + reason;
    r.message = NotFoundText(target);
    Add(where, line, Severity::Error,
        Quoted(target) + (folder ? " is a folder, not a file" : " is not on the CD") + hints +
            ": the target check refuses it and the user sees " + Quoted(r.message));
    return;
  }

  foundOnCd();
  const std::string lowerExt = Lower(extension);
  if (extension == ".exe") {
    r.answer = "passes: a program (\".exe\") on the CD";
  } else if (extension.empty()) {
    r.answer = "passes: a file without extension on the CD";
  } else if (lowerExt == ".exe") {
    r.answer = "passes: a program on the CD, by the registry key of " + Quoted(extension);
  } else if (std::any_of(kAlwaysRegistered.begin(), kAlwaysRegistered.end(),
                         [&](const char* e) { return lowerExt == e; })) {
    r.answer = "passes: a file on the CD, opened with the program every Windows has for " +
               Quoted(extension);
  } else {
    r.answer =
        "passes only on a PC with a program for " + Quoted(extension) + "; the file is on the CD";
    r.message = NoProgramText(target);
    Add(where, line, Severity::Note,
        Quoted(target) + " opens only on a PC with a program registered for " + Quoted(extension) +
            "; on one without, the user sees " + Quoted(r.message));
  }
}

// --- the whole CD ---------------------------------------------------------------------------
CheckReport Checker::Run() {
  const DiscEntry startup = cd_.Find(options_.iniName);
  if (startup.kind != DiscEntry::Kind::File) {
    report_.startupFile = ShownPath(options_.iniName);
    Add(report_.startupFile, 0, Severity::Error,
        "the start-up file is not on the CD: the menu first shows " + Quoted(kIniMissingText) +
            " and then an empty menu");
  } else if (const std::optional<LoadedIni> ini = Load(startup, options_.iniName)) {
    report_.startupFile = ini->file;
    CheckMain(*ini);
  }
  for (const BadName& b : cd_.BadNames()) Add(b.path, 0, Severity::Error, b.reason);

  const auto rank = [this](const Finding& f) {
    if (f.file == report_.startupFile) return 0;
    if (f.file == report_.subMenuFile) return 1;
    return f.file.empty() ? 3 : 2;
  };
  std::stable_sort(report_.findings.begin(), report_.findings.end(),
                   [&](const Finding& a, const Finding& b) {
                     if (rank(a) != rank(b)) return rank(a) < rank(b);
                     if (a.file != b.file) return a.file < b.file;
                     return a.line < b.line;
                   });
  return std::move(report_);
}

std::string Location(const std::string& file, int line) {
  if (file.empty()) return "CD";
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

const char* SeverityName(Severity s) {
  switch (s) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "note";
}

int CheckReport::Count(Severity s) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [s](const Finding& f) { return f.severity == s; }));
}

CheckReport CheckCd(const std::filesystem::path& root, const CheckOptions& options) {
  return Checker(root, options).Run();
}

std::string FormatText(const CheckReport& report) {
  std::string out = "Entries the menu tracks (paths as on a CD in drive D:):\n";
  if (report.entries.empty()) out += "  none\n";
  for (const EntryReport& e : report.entries) {
    const bool slot = !e.entry.empty() && e.entry[0] >= '1' && e.entry[0] <= '6';
    const std::string what = slot                   ? "entry " + e.entry
                             : e.entry == "licence" ? "licence link"
                                                    : e.entry + " entry";
    out += Location(e.file.empty() ? report.startupFile : e.file, e.line) + ": " + e.window + ", " +
           what + (e.name.empty() ? "" : " \"" + e.name + "\"") + "\n";
    if (e.entry == "sub-menu") {
      if (!e.target.empty()) out += "    file        " + e.target + "\n";
    } else {
      out += "    folder      " + (e.folder.empty() ? std::string("(none)") : e.folder) + "\n";
      out += "    target      " + e.target + "\n";
      out +=
          "    parameters  " + (e.parameters.empty() ? std::string("(none)") : e.parameters) + "\n";
    }
    out += "    check       " + e.answer + "\n";
    if (!e.message.empty()) out += "    message     \"" + e.message + "\"\n";
  }
  out += "\nFindings:\n";
  if (report.findings.empty()) out += "  none\n";
  for (const Finding& f : report.findings) {
    out += Location(f.file, f.line) + ": " + SeverityName(f.severity) + ": " + f.message + "\n";
  }
  const auto count = [&report](Severity s, const char* one, const char* many) {
    const int n = report.Count(s);
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  out += "\n" + count(Severity::Error, "error", "errors") + ", " +
         count(Severity::Warning, "warning", "warnings") + ", " +
         count(Severity::Note, "note", "notes") + "\n";
  return platform::Utf8FromAnsi(out);
}

std::string FormatJson(const CheckReport& report) {
  std::string out = "{\n  \"startupFile\": " + JsonString(report.startupFile) +
                    ",\n  \"subMenuFile\": " + JsonString(report.subMenuFile) +
                    ",\n  \"programFolder\": " + JsonString(kShownProgramFolder) +
                    ",\n  \"entries\": [";
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const EntryReport& e = report.entries[i];
    out += std::string(i ? "," : "") + "\n    {\"window\": " + JsonString(e.window) +
           ", \"entry\": " + JsonString(e.entry) +
           ", \"file\": " + JsonString(e.file.empty() ? report.startupFile : e.file) +
           ", \"line\": " + std::to_string(e.line) + ", \"name\": " + JsonString(e.name) +
           ", \"folder\": " + JsonString(e.folder) + ", \"target\": " + JsonString(e.target) +
           ", \"parameters\": " + JsonString(e.parameters) +
           ", \"check\": " + JsonString(e.answer) + ", \"message\": " + JsonString(e.message) + "}";
  }
  out += std::string(report.entries.empty() ? "" : "\n  ") + "],\n  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out += std::string(i ? "," : "") + "\n    {\"file\": " + JsonString(f.file) +
           ", \"line\": " + std::to_string(f.line) +
           ", \"severity\": " + JsonString(SeverityName(f.severity)) +
           ", \"message\": " + JsonString(f.message) + "}";
  }
  out += std::string(report.findings.empty() ? "" : "\n  ") +
         "],\n  \"errors\": " + std::to_string(report.Count(Severity::Error)) +
         ",\n  \"warnings\": " + std::to_string(report.Count(Severity::Warning)) +
         ",\n  \"notes\": " + std::to_string(report.Count(Severity::Note)) + "\n}\n";
  return out;
}

}  // namespace authoring

#include "config/Settings.h"

#include "config/IniFile.h"
#include "config/StartupPaths.h"

namespace config {
namespace {

// The reading orders, kept in one place: each takes a record and calls
// visit(section, key, field) once per read, in order. The readers and the lists of reads are
// both made from them.
// The names held in place, not pointed to: each pointer of a table costs the program a
// relocation at its start.
constexpr char kEntrySections[6][8] = {"BUTTON1", "ButtON2", "ButtON3", "ButtON4", "ButtON5", "ButtON6"};

template <class Visit>
void EntryReads(std::array<MenuEntrySettings, 6>& entries, Visit&& visit) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    visit(kEntrySections[i], "Name", entries[i].Name);
    visit(kEntrySections[i], "Pfad", entries[i].Pfad);
    visit(kEntrySections[i], "Datei", entries[i].Datei);
    visit(kEntrySections[i], "Hilfstext", entries[i].Hilfstext);
  }
}

constexpr auto MainReads = [](MainSettings& s, auto&& visit) {
  visit("BACK", "back", s.Back);
  visit("SUPPORT", "HOTLINE", s.Hotline);
  visit("SUPPORT", "TEL", s.Tel);
  visit("SUPPORT", "MAIL", s.Mail);
  visit("HEADER", "header", s.Header);
  visit("HEADER", "header2", s.Header2);
  visit("INFO", "info", s.Info);
  visit("VERSION", "Version", s.Version);
  visit("COPYRIGHT", "Year", s.Year);
  visit("VIEWER", "Viewer", s.ViewerSwitch);
  visit("DEMO", "Demo", s.DemoSwitch);
  visit("BUTTONS", "Anzahl", s.Anzahl);
  EntryReads(s.Entries, visit);
};

constexpr auto SubMenuReads = [](SubMenuSettings& s, auto&& visit) {
  visit("BUTTONS", "Anzahl", s.Anzahl);
  EntryReads(s.Entries, visit);
};

template <class Record, class Order>
std::vector<SettingRead> ReadsOf(Order order) {
  Record scratch;
  std::vector<SettingRead> reads;
  order(scratch, [&reads](const char* section, const char* key, std::string&) {
    reads.push_back({section, key});
  });
  return reads;
}

template <class Record, class Order>
void ReadInto(const std::string& iniPath, Record& record, Order order) {
  const TIniFile ini(iniPath, ReadsOf<Record>(order));
  order(record, [&ini](const char* section, const char* key, std::string& field) {
    field = ini.ReadString(section, key, field);
  });
}

std::string& SubMenuFolderValue() {
  static std::string folder;
  return folder;
}

}  // namespace

MainSettings& TheMainSettings() {
  static MainSettings settings;
  return settings;
}

SubMenuSettings& TheSubMenuSettings() {
  static SubMenuSettings settings;
  return settings;
}

void ReadMainSettings(const std::string& iniPath, MainSettings& s) { ReadInto(iniPath, s, MainReads); }

std::string ReadBrandSetting(const std::string& iniPath) {
  std::vector<SettingRead> reads = MainSettingsReads();
  reads.resize(1);
  const TIniFile ini(iniPath, reads);
  return ini.ReadString(reads[0].Section, reads[0].Key, MainSettings{}.Back);
}

void ReadSubMenuSettings(const std::string& iniPath, SubMenuSettings& s) {
  ReadInto(iniPath, s, SubMenuReads);
}

void SetSubMenuFolder(const std::string& folder) { SubMenuFolderValue() = folder; }

const std::string& SubMenuFolder() { return SubMenuFolderValue(); }

void ReadViewerSettings() {
  ReadSubMenuSettings(ProgramFolder() + SubMenuFolder() + "\\viewer.ini", TheSubMenuSettings());
}

std::vector<SettingRead> MainSettingsReads() { return ReadsOf<MainSettings>(MainReads); }

std::vector<SettingRead> SubMenuSettingsReads() { return ReadsOf<SubMenuSettings>(SubMenuReads); }

std::string FormatSettingLine(const std::string& section, const std::string& key, const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = section + "/" + key + "=";
  for (const char ch : value) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      line += "\\\\";
    } else if (b < 0x20 || b >= 0x7F) {
      line += "\\x";
      line += kHex[b >> 4];
      line += kHex[b & 0xF];
    } else {
      line += ch;
    }
  }
  return line;
}

}  // namespace config

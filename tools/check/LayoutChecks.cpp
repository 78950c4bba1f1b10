#include "tools/check/LayoutChecks.h"

#include <system_error>
#include <vector>

#include "app/Windows.h"
#include "config/StartupPaths.h"
#include "mainmenu/MainForm.h"
#include "platform/Backend.h"
#include "platform/SystemHooks.h"
#include "platform/Vcl.h"
#include "tools/Paths.h"

namespace authoring {
namespace {
namespace fs = std::filesystem;

vcl::TextFlags FlagsOf(const vcl::TLabel& l, bool wrap) {
  vcl::TextFlags f;
  f.WordWrap = wrap;
  f.Alignment = l.Alignment();
  f.Layout = l.Layout();
  return f;
}

// The longest start of `text` that `fits`, cut between characters or at blanks.
std::string LongestFitting(const std::string& text, bool atBlanks,
                           const std::function<bool(const std::string&)>& fits) {
  std::string best;
  for (std::size_t n = 1; n <= text.size(); ++n) {
    if (atBlanks && n < text.size() && text[n] != ' ') continue;
    const std::string part = text.substr(0, n);
    if (!fits(part)) break;
    best = part;
  }
  return best;
}

void CheckTitle(CheckRun& run, const LoadedIni& ini, const vcl::TLabel& l, const char* key) {
  if (!l.Visible() || l.Caption().empty()) return;
  const int room = Main->ClientWidth() - l.Left();
  const vcl::TextFlags flags = FlagsOf(l, false);
  const auto width = [&](const std::string& s) {
    return vcl::backend::MeasureText(s, l.Font(), 0, flags).Width;
  };
  const int needed = width(l.Caption());
  if (needed <= room) return;
  const std::string shown = LongestFitting(l.Caption(), false, [&](const std::string& s) {
    return width(s) <= room;
  });
  run.Add(ini.file, ini.layout.LineOf("HEADER", key), Severity::Warning,
          std::string(key) + " " + Quoted(l.Caption()) + " is " + std::to_string(needed) +
              " pixels wide in the title's font, but the window leaves it " +
              std::to_string(room) + ": it is cut at the window's edge after " + Quoted(shown));
}

void CheckCaption(CheckRun& run, const LoadedIni& ini, const vcl::TLabel& l, int slot,
                  const std::string& section) {
  if (!l.Visible() || l.Caption().empty()) return;
  const vcl::TextFlags flags = FlagsOf(l, true);
  const auto height = [&](const std::string& s) {
    return vcl::backend::MeasureText(s, l.Font(), l.Width(), flags).Height;
  };
  if (height(l.Caption()) <= l.Height()) return;
  const std::string shown = LongestFitting(l.Caption(), true, [&](const std::string& s) {
    return height(s) <= l.Height();
  });
  std::string lost = l.Caption().substr(shown.size());
  while (!lost.empty() && lost.front() == ' ') lost.erase(0, 1);
  run.Add(ini.file, ini.layout.LineOf(section, "Name"), Severity::Warning,
          "entry " + std::to_string(slot) + "'s caption " + Quoted(l.Caption()) +
              " wraps to more lines than its slot shows (" + std::to_string(l.Height()) +
              " pixels): " + Quoted(lost) + " is not shown");
}

}  // namespace

void CheckLayout(CheckRun& run, const LoadedIni& ini, const std::string& iniName) {
  std::error_code ec;
  const fs::path before = fs::current_path(ec);
  const fs::path root = fs::absolute(run.cd.Root(), ec);
  // Where autorun starts the menu: the program in the CD's root, and the current folder there.
  std::string module = MenuProgramPath(root, iniName);
  auto& hooks = platform::hooks::Current();
  hooks.moduleFileName = [module] { return module; };
  hooks.messageBox = [](const std::string&) {};
  fs::current_path(root, ec);

  app::CreateWindows(false);
  CheckTitle(run, ini, *Main->lblHeader, "header");
  CheckTitle(run, ini, *Main->lblHeaderHigh, "header");
  CheckTitle(run, ini, *Main->lblHeaderLow, "header2");
  const std::vector<config::SettingRead> reads = config::MainSettingsReads();
  std::vector<std::string> sections;
  for (const config::SettingRead& r : reads)
    if (r.Key == "Name") sections.push_back(r.Section);
  for (int i = 0; i < 6 && i < static_cast<int>(sections.size()); ++i)
    CheckCaption(run, ini, *Main->SlotCaption(i), i + 1, sections[i]);
  app::ReleaseWindows();
  config::TheMainSettings() = {};
  config::TheSubMenuSettings() = {};

  fs::current_path(before, ec);
  hooks.moduleFileName = nullptr;
  hooks.messageBox = nullptr;
}

}  // namespace authoring

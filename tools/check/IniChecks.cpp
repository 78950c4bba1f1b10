#include "tools/check/IniChecks.h"

#include <algorithm>
#include <array>
#include <set>

#include "config/IniFile.h"
#include "platform/System.h"
#include "tools/Text.h"
#include "tools/Paths.h"

namespace authoring {
namespace {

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

// The keys whose values a window shows as text.
constexpr std::array<const char*, 8> kShownKeys = {"header", "header2", "Version", "HOTLINE",
                                                   "TEL",    "MAIL",    "Name",    "Hilfstext"};

bool IsShown(const std::string& key) {
  return std::any_of(kShownKeys.begin(), kShownKeys.end(),
                     [&](const char* k) { return Lower(key) == Lower(k); });
}

bool HasHighBytes(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void CheckEncoding(CheckRun& run, const LoadedIni& ini,
                   const std::vector<config::SettingRead>& reads) {
  if (ini.bomHidesHeader) {
    run.Add(ini.file, 1, Severity::Error,
            "the file starts with a UTF-8 byte-order mark, which the menu takes as part of line 1: "
            "it does not see the section header there, so the keys below it are never read; save "
            "the file as Windows-1252 (ANSI) without a byte-order mark (cdstart fix does)");
  } else if (ini.bom) {
    run.Add(ini.file, 1, Severity::Warning,
            "the file starts with a UTF-8 byte-order mark, which the menu takes as part of line 1; "
            "harmless while line 1 holds no section header, but save the file as Windows-1252 "
            "(ANSI) without one (cdstart fix does)");
  }
  if (ini.lf && !ini.crLf) {
    run.Add(ini.file, 0, Severity::Warning,
            "the file has LF line ends (as saved on Linux or a Mac), not CR LF: the menu reads and "
            "shows it alike, but Notepad of Windows before 10 shows it as one long line (cdstart "
            "fix writes CR LF)");
  }
  // A whole file in UTF-8, or shown texts pasted in UTF-8 into a Windows-1252 file.
  const bool wholeFile = ini.utf8;
  const IniKey* first = nullptr;
  int more = 0;
  for (const config::SettingRead& r : reads) {
    const IniKey* k = ini.layout.Key(r.Section, r.Key);
    if (!k || !IsShown(r.Key) || !HasHighBytes(k->value)) continue;
    if (!wholeFile && !LooksLikeUtf8(k->value)) continue;
    if (first == k) continue;
    if (!first) {
      first = k;
    } else {
      ++more;
    }
  }
  if (!first) {
    if (!wholeFile || ini.bom) return;  // the mark alone, told above
    run.Add(ini.file, 0, Severity::Note,
            "the file is saved as UTF-8, but the menu reads Windows-1252 (ANSI); no text the "
            "windows show has a character beyond ASCII yet, so nothing shows wrong (cdstart fix "
            "saves it as Windows-1252)");
    return;
  }
  run.Add(ini.file, first->line, Severity::Error,
          std::string(wholeFile ? "the file is saved as UTF-8, but the menu reads Windows-1252 (ANSI): "
                                : "a text in UTF-8 inside the Windows-1252 file: ") +
              first->name +
              " " + Quoted(Cp1252FromUtf8(first->value)) + " shows as " + Quoted(first->value) +
              (more ? " (and " + std::to_string(more) + " more shown text" + (more > 1 ? "s" : "") +
                          " likewise)"
                    : std::string()) +
              (wholeFile ? "; save the file as Windows-1252 (ANSI) (cdstart fix does)"
                         : "; type it again as Windows-1252 (cdstart fix converts such lines)"));
}

// A ";" after a value starts no comment: the menu reads it as part of the value.
void CheckInlineComments(CheckRun& run, const LoadedIni& ini,
                         const std::vector<config::SettingRead>& reads) {
  std::set<const IniKey*> seen;
  for (const config::SettingRead& r : reads) {
    const IniKey* k = ini.layout.Key(r.Section, r.Key);
    if (!k || !seen.insert(k).second) continue;
    const std::size_t semicolon = k->value.find(';');
    if (semicolon == std::string::npos || semicolon == 0) continue;
    const char before = k->value[semicolon - 1];
    if (before != ' ' && before != '\t') continue;
    const bool shown = IsShown(r.Key);
    const std::string meant =
        k->value.substr(0, k->value.find_last_not_of(" \t", semicolon - 1) + 1);
    run.Add(ini.file, k->line, shown ? Severity::Warning : Severity::Error,
            r.Key + " reads as " + Quoted(k->value) +
                ": a \";\" after a value starts no comment, the menu takes it as part of the "
                "value" +
                (shown ? std::string(", and the window shows it") : ", not " + Quoted(meant)) +
                "; put the comment on a line of its own");
  }
}

void CheckNames(CheckRun& run, const LoadedIni& ini,
                const std::vector<config::SettingRead>& reads) {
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
      run.Add(
          ini.file, k.line, known ? Severity::Warning : Severity::Note,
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
        run.Add(ini.file, s.line, Severity::Warning,
                "section [" + s.name +
                    "] is never read: the menu reads six entries at most, [BUTTON1] to [ButtON6]");
      } else if (const auto near = Nearest(s.name, sections)) {
        // The keys meant for a section the menu reads are lost: a count, a switch, an entry.
        run.Add(ini.file, s.line, Severity::Error,
                "section [" + s.name + "] is never read; the nearest section the menu reads is [" +
                    *near + "]");
      } else {
        run.Add(ini.file, s.line, Severity::Note,
                "section [" + s.name + "] is never read by the menu");
      }
      continue;
    }
    if (!seen.insert(Lower(*read)).second) {
      const IniSection* first = ini.layout.Section(*read);
      run.Add(ini.file, s.line, Severity::Warning,
              "section [" + s.name + "] appears again (first at line " +
                  std::to_string(first->line) +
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
          run.Add(ini.file, k.line, Severity::Warning,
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
        run.Add(ini.file, k.line, Severity::Warning,
                "key " + k.name + " in [" + s.name + "] is never read: the menu reads " +
                    elsewhere->Key + " in [" + elsewhere->Section + "]");
      } else if (const auto near = Nearest(k.name, keys)) {
        run.Add(ini.file, k.line, Severity::Warning,
                "key " + k.name + " in [" + s.name +
                    "] is never read; the nearest key the menu reads there is " + *near);
      } else {
        run.Add(ini.file, k.line, Severity::Note,
                "key " + k.name + " in [" + s.name + "] is never read by the menu");
      }
    }
    for (int line : s.plainLines) {
      run.Add(ini.file, line, Severity::Warning,
              "this line in [" + s.name + "] is no key (it has no \"=\"): the menu ignores it");
    }
  }
}

void CheckLengths(CheckRun& run, const LoadedIni& ini,
                  const std::vector<config::SettingRead>& reads) {
  for (const config::SettingRead& r : reads) {
    const IniKey* k = ini.layout.Key(r.Section, r.Key);
    if (k && k->length > config::kMaxValueLength) {
      run.Add(ini.file, k->line, Severity::Warning,
              r.Key + " in [" + r.Section + "] has " + std::to_string(k->length) +
                  " characters; the menu reads only the first 2047");
    }
  }
}

}  // namespace

std::optional<LoadedIni> LoadIni(CheckRun& run, const DiscEntry& entry, const std::string& asked) {
  LoadedIni ini;
  ini.file = ShownPath(entry.onDisc);
  ini.native = entry.native;
  // What either menu window reads is laid out whatever stands before it; the rest of a file of
  // millions of lines only counted, so that the check stays as bounded as the menu. The file is
  // read in pieces and never kept whole.
  std::vector<config::SettingRead> reads = config::MainSettingsReads();
  for (config::SettingRead& r : config::SubMenuSettingsReads()) reads.push_back(std::move(r));
  Utf8Judge utf8;
  // The text's start: how much of a UTF-8 byte-order mark it has shown, then whether the first
  // byte after the mark and its blanks is a "[".
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::size_t markSeen = 0;
  bool startKnown = false, lastCr = false;
  const auto seeText = [&](std::string_view text) {
    utf8.Take(text);
    for (std::size_t i = 0; i < text.size() && !startKnown; ++i) {
      const char c = text[i];
      if (markSeen < kMark.size()) {
        startKnown = c != kMark[markSeen];
        ini.bom = !startKnown && ++markSeen == kMark.size();
      } else if (c != ' ' && c != '\t' && c != '\v') {
        ini.bomHidesHeader = c == '[';
        startKnown = true;
      }
    }
    if (!ini.lf || !ini.crLf) {
      ini.lf = ini.lf || text.find('\n') != std::string_view::npos;
      ini.crLf = ini.crLf || (lastCr && text.front() == '\n') || text.find("\r\n") != std::string_view::npos;
    }
    lastCr = text.back() == '\r';
  };
  if (LayOutFile(entry.native, &reads, ini.layout, seeText) != platform::ReadStatus::Ok) {
    run.Add(ini.file, 0, Severity::Error,
            "cannot be read; the menu would read it as a file without keys");
    return std::nullopt;
  }
  ini.utf8 = utf8.Looks();
  if (ini.layout.untold > 0) {
    run.Add(ini.file, ini.layout.untoldFrom, Severity::Note,
            std::to_string(ini.layout.untold) + " more sections and keys from here are not "
            "checked one by one: beyond the first " + std::to_string(kMostLaidOut) +
            ", only those the menu reads");
  }
  run.CheckCase(ini.file, 0, entry, asked);
  return ini;
}

void CheckReadKeys(CheckRun& run, const LoadedIni& ini,
                   const std::vector<config::SettingRead>& reads) {
  CheckEncoding(run, ini, reads);
  CheckNames(run, ini, reads);
  CheckLengths(run, ini, reads);
  CheckInlineComments(run, ini, reads);
}

}  // namespace authoring

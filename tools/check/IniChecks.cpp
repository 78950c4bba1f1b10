#include "tools/check/IniChecks.h"

#include <algorithm>
#include <set>

#include "config/IniFile.h"
#include "platform/System.h"
#include "tools/Text.h"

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

void CheckEncoding(CheckRun& run, const LoadedIni& ini, const std::string& text) {
  if (ini.bomHidesHeader) {
    run.Add(ini.file, 1, Severity::Error,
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
      run.Add(ini.file, line, Severity::Warning,
              "the file is saved as UTF-8, but the menu reads Windows-1252 (ANSI): " +
                  Quoted(Cp1252FromUtf8(shown)) + " shows as " + Quoted(shown));
      return;
    }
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
        run.Add(ini.file, s.line, Severity::Warning,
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
    if (k && k->value.size() > config::kMaxValueLength) {
      run.Add(ini.file, k->line, Severity::Warning,
              r.Key + " in [" + r.Section + "] has " + std::to_string(k->value.size()) +
                  " characters; the menu reads only the first 2047");
    }
  }
}

}  // namespace

std::optional<LoadedIni> LoadIni(CheckRun& run, const DiscEntry& entry, const std::string& asked) {
  LoadedIni ini;
  ini.file = ShownPath(entry.onDisc);
  ini.native = entry.native;
  std::string bytes;
  if (platform::ReadWholeFile(entry.native.string(), bytes) != platform::ReadStatus::Ok) {
    run.Add(ini.file, 0, Severity::Error,
            "cannot be read; the menu would read it as a file without keys");
    return std::nullopt;
  }
  const std::string text = config::ProfileText(std::move(bytes));
  ini.layout = LayOut(text);
  if (StartsWith(text, "\xEF\xBB\xBF")) {
    const std::size_t first = text.find_first_not_of(" \t\v", 3);
    ini.bomHidesHeader = first != std::string::npos && text[first] == '[';
  }
  run.CheckCase(ini.file, 0, entry, asked);
  CheckEncoding(run, ini, text);
  return ini;
}

void CheckReadKeys(CheckRun& run, const LoadedIni& ini,
                   const std::vector<config::SettingRead>& reads) {
  CheckNames(run, ini, reads);
  CheckLengths(run, ini, reads);
}

}  // namespace authoring

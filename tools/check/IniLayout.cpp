#include "tools/check/IniLayout.h"

#include <algorithm>

namespace authoring {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// The reader's names match without regard to the case of ASCII letters only.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

IniLayout LayOut(std::string_view text, const std::vector<config::IniRead>* reads) {
  IniLayout layout;
  const auto readSection = [&](std::string_view name) {
    return std::any_of(reads->begin(), reads->end(),
                       [&](const config::IniRead& r) { return SameName(r.Section, name); });
  };
  const auto readKey = [&](std::string_view section, std::string_view key) {
    return std::any_of(reads->begin(), reads->end(), [&](const config::IniRead& r) {
      return SameName(r.Section, section) && SameName(r.Key, key);
    });
  };
  const auto untold = [&layout](int line) {
    if (layout.untold++ == 0) layout.untoldFrom = line;
  };
  bool inSection = false;  // whether the lines below belong to a section laid out
  int line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    ++line;
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;

    const std::string_view trimmed = TrimBlanks(raw);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      const std::string_view name = TrimBlanks(
          trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      inSection = !reads || layout.sections.size() < kMostLaidOut ||
                  (readSection(name) && !layout.Section(name));
      if (inSection) {
        layout.sections.push_back({std::string(name), line, {}, {}});
      } else {
        untold(line);
      }
      continue;
    }
    if (trimmed.empty() || trimmed.front() == ';') continue;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      if (inSection && layout.sections.back().plainLines.size() < kMostLaidOut) {
        layout.sections.back().plainLines.push_back(line);
      }
      continue;
    }
    const std::string_view name = TrimBlanks(trimmed.substr(0, eq));
    std::vector<IniKey>* keys = inSection ? &layout.sections.back().keys
                                : layout.sections.empty() ? &layout.outside
                                                          : nullptr;
    if (!keys) continue;
    if (reads && keys->size() >= kMostLaidOut &&
        (keys == &layout.outside || !readKey(layout.sections.back().name, name))) {
      untold(line);
      continue;
    }
    keys->push_back({std::string(name), std::string(Unquote(TrimBlanks(trimmed.substr(eq + 1)))), line});
  }
  return layout;
}

const IniSection* IniLayout::Section(std::string_view name) const {
  for (const IniSection& s : sections) {
    if (SameName(s.name, name)) return &s;
  }
  return nullptr;
}

const IniKey* IniLayout::Key(std::string_view section, std::string_view key) const {
  const IniSection* s = Section(section);
  if (!s) return nullptr;
  for (const IniKey& k : s->keys) {
    if (SameName(k.name, key)) return &k;
  }
  return nullptr;
}

int IniLayout::SectionLine(std::string_view section) const {
  const IniSection* s = Section(section);
  return s ? s->line : 0;
}

int IniLayout::LineOf(std::string_view section, std::string_view key) const {
  if (const IniKey* k = Key(section, key)) return k->line;
  if (const IniSection* s = Section(section)) return s->line;
  return 0;
}

}  // namespace authoring

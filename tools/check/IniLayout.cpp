#include "tools/check/IniLayout.h"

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

IniLayout LayOut(std::string_view text) {
  IniLayout layout;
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
      const std::string_view name =
          trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
      layout.sections.push_back({std::string(TrimBlanks(name)), line, {}, {}});
      continue;
    }
    if (trimmed.empty() || trimmed.front() == ';') continue;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      if (!layout.sections.empty()) layout.sections.back().plainLines.push_back(line);
      continue;
    }
    IniKey key{std::string(TrimBlanks(trimmed.substr(0, eq))),
               std::string(Unquote(TrimBlanks(trimmed.substr(eq + 1)))), line};
    if (layout.sections.empty()) {
      layout.outside.push_back(std::move(key));
    } else {
      layout.sections.back().keys.push_back(std::move(key));
    }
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

#include "tools/check/IniLayout.h"

#include <algorithm>

#include "tools/Paths.h"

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

IniLayoutBuilder::IniLayoutBuilder(const std::vector<config::IniRead>* reads) : reads_(reads) {
  if (!reads_) return;
  for (const config::IniRead& r : *reads_) {
    if (readLength_.size() <= r.Section.size()) readLength_.resize(r.Section.size() + 1);
    readLength_[r.Section.size()] = 1;
  }
}

void IniLayoutBuilder::Take(std::string_view text) {
  if (text.empty()) return;
  std::size_t pos = 0;
  if (afterCr_ && text.front() == '\n') pos = 1;
  afterCr_ = false;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::string_view piece = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end != std::string_view::npos && !open_) {
      Line(piece, 0);  // a whole line within the piece: nothing to keep
    } else {
      const std::size_t room = kLongestLaidOutLine - std::min(kLongestLaidOutLine, partial_.size());
      partial_.append(piece.substr(0, room));
      dropped_ += piece.size() - std::min(room, piece.size());
      open_ = true;
      if (end == std::string_view::npos) return;
      Line(partial_, dropped_);
      partial_.clear();
      dropped_ = 0;
      open_ = false;
    }
    pos = end + 1;
    if (text[end] == '\r') {
      if (pos == text.size()) {
        afterCr_ = true;
      } else if (text[pos] == '\n') {
        ++pos;
      }
    }
  }
}

IniLayout IniLayoutBuilder::Finish() {
  if (open_) Line(partial_, dropped_);
  partial_.clear();
  dropped_ = 0;
  open_ = false;
  return std::move(layout_);
}

void IniLayoutBuilder::Untold(int line) {
  if (layout_.untold++ == 0) layout_.untoldFrom = line;
}

void IniLayoutBuilder::Line(std::string_view raw, std::size_t dropped) {
  const auto readSection = [&](std::string_view name) {
    return name.size() < readLength_.size() && readLength_[name.size()] &&
           std::any_of(reads_->begin(), reads_->end(),
                       [&](const config::IniRead& r) { return SameName(r.Section, name); });
  };
  const auto readKey = [&](std::string_view section, std::string_view key) {
    return std::any_of(reads_->begin(), reads_->end(), [&](const config::IniRead& r) {
      return SameName(r.Section, section) && SameName(r.Key, key);
    });
  };
  const int line = ++line_;
  const std::string_view trimmed = TrimBlanks(raw);
  if (!trimmed.empty() && trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    const std::string_view name = TrimBlanks(
        trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    inSection_ = !reads_ || layout_.sections.size() < kMostLaidOut ||
                 (readSection(name) && !layout_.Section(name));
    if (inSection_) {
      layout_.sections.push_back({std::string(name), line, {}, {}});
    } else {
      Untold(line);
    }
    return;
  }
  if (trimmed.empty() || trimmed.front() == ';') return;
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) {
    if (inSection_ && layout_.sections.back().plainLines.size() < kMostLaidOut) {
      layout_.sections.back().plainLines.push_back(line);
    }
    return;
  }
  const std::string_view name = TrimBlanks(trimmed.substr(0, eq));
  std::vector<IniKey>* keys = inSection_ ? &layout_.sections.back().keys
                              : layout_.sections.empty() ? &layout_.outside
                                                         : nullptr;
  if (!keys) return;
  if (reads_ && keys->size() >= kMostLaidOut &&
      (keys == &layout_.outside || !readKey(layout_.sections.back().name, name))) {
    Untold(line);
    return;
  }
  const std::string_view value = Unquote(TrimBlanks(trimmed.substr(eq + 1)));
  keys->push_back({std::string(name), std::string(value), line, value.size() + dropped});
}

IniLayout LayOut(std::string_view text, const std::vector<config::IniRead>* reads) {
  IniLayoutBuilder builder(reads);
  builder.Take(text);
  return builder.Finish();
}

const std::vector<config::IniRead>& AutorunReads() {
  static const std::vector<config::IniRead> reads = {
      {"autorun", "open"}, {"autorun", "shellexecute"}, {"autorun", "icon"},
      {"autorun", "action"}, {"autorun", "label"}};
  return reads;
}

platform::ReadStatus LayOutFile(const std::filesystem::path& file,
                                const std::vector<config::IniRead>* reads, IniLayout& layout,
                                const std::function<void(std::string_view)>& seeText) {
  IniLayoutBuilder builder(reads);
  config::ProfileTextDecoder decoder;
  const auto take = [&](std::string_view text) {
    builder.Take(text);
    if (seeText) seeText(text);
  };
  const platform::ReadStatus read = ReadFileInPieces(file, [&](std::string_view bytes) {
    decoder.Take(bytes, take);
    return true;
  });
  if (read != platform::ReadStatus::Ok) return read;
  decoder.Finish(take);
  layout = builder.Finish();
  return read;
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

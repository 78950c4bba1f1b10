#include "platform/framework/TextLayout.h"

#include <algorithm>

namespace vcl::text {
namespace {

struct Marked {
  std::string text;
  std::vector<bool> underlined;  // per byte of text
};

Marked StripMnemonics(const std::string& in, bool showAccel) {
  Marked m;
  m.text.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    bool underline = false;
    if (showAccel && c == '&') {
      if (i + 1 >= in.size()) {
        break;  // a lone marker at the end draws nothing
      }
      ++i;
      c = in[i];
      underline = c != '&';
    }
    m.text.push_back(c);
    m.underlined.push_back(underline);
  }
  return m;
}

void Emit(const Marked& m, std::size_t begin, std::size_t end, std::vector<Line>& out) {
  Line line;
  line.Text = m.text.substr(begin, end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (m.underlined[i]) {
      line.Underline = static_cast<int>(i - begin);
      break;
    }
  }
  out.push_back(std::move(line));
}

// Breaks one paragraph (no line ends inside) at blanks so that each line fits `width`.
void Wrap(const Marked& m, std::size_t begin, std::size_t end, int width, const WidthOf& widthOf,
          std::vector<Line>& out) {
  std::string_view all(m.text);
  std::size_t lineStart = begin;
  while (true) {
    std::size_t lastFit = std::string_view::npos;  // end of the longest run of words that fits
    std::size_t pos = lineStart;
    while (pos < end) {
      std::size_t wordEnd = all.find(' ', pos);
      if (wordEnd == std::string_view::npos || wordEnd > end) wordEnd = end;
      if (widthOf(all.substr(lineStart, wordEnd - lineStart)) > width && lastFit != std::string_view::npos) {
        break;
      }
      lastFit = wordEnd;
      if (wordEnd == end) break;
      pos = wordEnd + 1;
      while (pos < end && all[pos] == ' ') ++pos;
    }
    if (lastFit == std::string_view::npos) lastFit = end;
    std::size_t lineEnd = lastFit;
    Emit(m, lineStart, lineEnd, out);
    if (lineEnd >= end) return;
    std::size_t next = lineEnd;
    while (next < end && all[next] == ' ') ++next;
    if (next >= end) return;
    lineStart = next;
  }
}

}  // namespace

std::vector<Line> Layout(const std::string& text, int width, const TextFlags& flags,
                         const WidthOf& widthOf) {
  Marked m = StripMnemonics(text, flags.ShowAccelChar);
  std::vector<Line> lines;
  std::size_t start = 0;
  const std::size_t n = m.text.size();
  while (true) {
    std::size_t brk = start;
    while (brk < n && m.text[brk] != '\r' && m.text[brk] != '\n') ++brk;
    if (flags.WordWrap) {
      if (brk == start) {
        Emit(m, start, brk, lines);
      } else {
        Wrap(m, start, brk, width, widthOf, lines);
      }
    } else {
      Emit(m, start, brk, lines);
    }
    if (brk >= n) break;
    start = brk + 1;
    if (m.text[brk] == '\r' && start < n && m.text[start] == '\n') ++start;
  }
  return lines;
}

TextSize Measure(const std::string& text, int width, const TextFlags& flags, int lineHeight,
                 const WidthOf& widthOf) {
  const std::string& effective = text.empty() ? std::string(" ") : text;
  std::vector<Line> lines = Layout(effective, width, flags, widthOf);
  TextSize size;
  for (const Line& l : lines) size.Width = std::max(size.Width, widthOf(l.Text));
  size.Height = static_cast<int>(lines.size()) * lineHeight;
  return size;
}

}  // namespace vcl::text

namespace vcl {

std::string StripHotkey(const std::string& caption) { return text::StripMnemonics(caption, true).text; }

}  // namespace vcl

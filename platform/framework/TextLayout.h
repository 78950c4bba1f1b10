// How a label lays out its text, for the back-ends that draw text themselves (x11, headless):
// "&" marks a mnemonic (not drawn, the next character underlined), "&&" draws one "&"; CR, LF
// and CR LF break lines; with word wrap, lines break at blanks to fit the width, and a single
// word wider than the width stays on its line (the drawing cuts it at the edge).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"

namespace vcl::text {

struct Line {
  std::string Text;    // the bytes to draw, mnemonic markers removed
  int Underline = -1;  // index in Text of the character to underline, or -1
};

using WidthOf = std::function<int(std::string_view)>;

std::vector<Line> Layout(const std::string& text, int width, const TextFlags& flags,
                         const WidthOf& widthOf);

// The size of laid-out text: the widest line, and lineHeight per line. An empty text measures
// as a single blank, as one line.
TextSize Measure(const std::string& text, int width, const TextFlags& flags, int lineHeight,
                 const WidthOf& widthOf);

}  // namespace vcl::text

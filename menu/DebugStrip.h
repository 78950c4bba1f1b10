// The debug strip both menu windows show at their bottom in debug mode.
#pragma once

#include <algorithm>

namespace menu {

// Between the pointer's two coordinate lines ("X = 200", "Y = 115") at least this much room.
inline constexpr int kCoordinateGap = 8;

// Where the Y line starts: at its designed place, or further right where the X line's text
// (ending at xLineRight) would run into it.
inline int CoordinateLineLeft(int designLeft, int xLineRight) {
  return std::max(designLeft, xLineRight + kCoordinateGap);
}

}  // namespace menu

// Moving a selection through a menu window's zones with the keys, and handing it back to the
// pointer. Both menu windows use it over their own zone orders.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Vcl.h"

namespace menu {

enum class Move { Next, Previous };

// The position after a move through `size` zones from `current` (-1: none selected): from none,
// Next selects the first and Previous the last; either end wraps round to the other.
inline int Step(int size, int current, Move move) {
  if (size <= 0) return -1;
  if (current < 0 || current >= size) return move == Move::Next ? 0 : size - 1;
  return move == Move::Next ? (current + 1) % size : (current + size - 1) % size;
}

// What a key does in a menu window whose zones in reading order are `order`, with `shown` the
// zone showing now: the zone it selects and whether it then acts on it as a press would.
// Nothing for a key the menu does not use, for Return and Space with nothing shown, and for the
// repeats of a held Return, Space or Escape (`repeat`). Return and Space act on nothing between
// a press and the next tick either (`lowered`): the press lowered the frames, and keys that
// waited out its launch's pause must act on nothing, as presses do.
template <class Zone>
struct KeyAction {
  Zone zone;
  bool press = false;
};

template <class Zone>
std::optional<KeyAction<Zone>> OnKey(int key, bool repeat, bool lowered,
                                     const std::vector<Zone>& order, Zone shown, Zone none,
                                     Zone close) {
  using vcl::TForm;
  switch (key) {
    case TForm::KeyDown:
    case TForm::KeyTab:
    case TForm::KeyUp:
    case TForm::KeyBackTab: {
      const Move move = key == TForm::KeyDown || key == TForm::KeyTab ? Move::Next : Move::Previous;
      const auto at = std::find(order.begin(), order.end(), shown);
      const int current = at == order.end() ? -1 : static_cast<int>(at - order.begin());
      const int next = Step(static_cast<int>(order.size()), current, move);
      if (next < 0) return std::nullopt;
      return KeyAction<Zone>{order[static_cast<std::size_t>(next)], false};
    }
    case TForm::KeyEnter:
    case TForm::KeySpace:
      if (shown == none || repeat || lowered) return std::nullopt;
      return KeyAction<Zone>{shown, true};
    case TForm::KeyEscape:
      if (repeat) return std::nullopt;
      return KeyAction<Zone>{close, true};
    default:
      return std::nullopt;
  }
}

// A zone chosen by a key holds while the pointer rests where it was at that key; once the
// pointer moves, or presses, the pointer rules again.
template <class Zone>
class KeySelection {
 public:
  void Select(Zone zone, int pointerX, int pointerY) {
    zone_ = zone;
    x_ = pointerX;
    y_ = pointerY;
  }
  // The zone still held with the pointer now at (x, y), or nothing.
  std::optional<Zone> Held(int pointerX, int pointerY) {
    if (zone_ && (pointerX != x_ || pointerY != y_)) zone_.reset();
    return zone_;
  }
  // Gives the selection up; true when one was held.
  bool Drop() {
    const bool held = zone_.has_value();
    zone_.reset();
    return held;
  }

 private:
  std::optional<Zone> zone_;
  int x_ = 0, y_ = 0;
};

}  // namespace menu

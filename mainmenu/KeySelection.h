// Moving a selection through a menu window's zones with the keys, and handing it back to the
// pointer. Both menu windows use it over their own zone orders.
#pragma once

#include <optional>

namespace menukeys {

enum class Move { Next, Previous };

// The position after a move through `size` zones from `current` (-1: none selected): from none,
// Next selects the first and Previous the last; either end wraps round to the other.
inline int Step(int size, int current, Move move) {
  if (size <= 0) return -1;
  if (current < 0 || current >= size) return move == Move::Next ? 0 : size - 1;
  return move == Move::Next ? (current + 1) % size : (current + size - 1) % size;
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

}  // namespace menukeys

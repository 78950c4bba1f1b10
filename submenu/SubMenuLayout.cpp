#include "submenu/SubMenuLayout.h"

#include <algorithm>

#include "menu/CloseZone.h"

namespace submenu {

int CaptionTop(int slot) { return 109 + 32 * (slot - 1); }

namespace {

// A zone by the rows and columns around it: the bounds belong to no zone.
struct Around {
  int Left, Top, Right, Bottom;
  bool Holds(int x, int y) const { return Left < x && x < Right && Top < y && y < Bottom; }
  Point Middle() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
};

Around SlotZone(int slot) {
  const int top = 100 + 32 * (slot - 1);
  return {150, top, 380, top + 32};
}
constexpr Around kCloseZone{448, 303, 523, 323};

}  // namespace

int SlotAt(int x, int y) {
  for (int k = 1; k <= kSlots; ++k)
    if (SlotZone(k).Holds(x, y)) return k;
  return 0;
}

bool InCloseZone(int x, int y) { return kCloseZone.Holds(x, y); }

Point SlotPoint(int slot) { return SlotZone(slot).Middle(); }
Point ClosePoint() { return kCloseZone.Middle(); }
const Point kRestPoint{40, 40};

const std::size_t kHelpLineLength = 40;

std::string HelpLine(const std::string& helpText) { return helpText.substr(0, kHelpLineLength); }

HoverResult TrackPointer(const HoverInput& in) {
  HoverResult r;
  const int under = SlotAt(in.X, in.Y);
  for (int k = 1; k <= menu::TrackedSlots(in.CountText); ++k) {
    if (under == k) {
      r.Slots[k - 1] = FrameState::Shown;
      r.Info = HelpLine(in.HelpTexts[k - 1]);
    } else {
      r.Slots[k - 1] = FrameState::Hidden;
    }
  }
  if (InCloseZone(in.X, in.Y)) {
    r.Close = FrameState::Shown;
    r.Info = menu::kHelpClose;
  }
  return r;
}

std::vector<Zone> ZoneOrder(const HoverInput& in) {
  std::vector<Zone> order;
  for (int k = 1; k <= menu::TrackedSlots(in.CountText); ++k) order.push_back(static_cast<Zone>(k));
  order.push_back(Zone::Close);
  return order;
}

HoverResult ShowZone(const HoverInput& in, Zone zone) {
  HoverInput away = in;
  away.X = kRestPoint.X;
  away.Y = kRestPoint.Y;
  HoverResult r = TrackPointer(away);
  const std::vector<Zone> order = ZoneOrder(in);
  if (std::find(order.begin(), order.end(), zone) == order.end()) return r;
  if (zone == Zone::Close) {
    r.Close = FrameState::Shown;
    r.Info = menu::kHelpClose;
  } else {
    const int slot = static_cast<int>(zone) - static_cast<int>(Zone::Slot1);
    r.Slots[slot] = FrameState::Shown;
    r.Info = HelpLine(in.HelpTexts[slot]);
  }
  return r;
}

Zone ShownZone(const HoverResult& r) {
  for (int i = 0; i < kSlots; ++i)
    if (r.Slots[i] == FrameState::Shown) return static_cast<Zone>(static_cast<int>(Zone::Slot1) + i);
  return r.Close == FrameState::Shown ? Zone::Close : Zone::None;
}

}  // namespace submenu

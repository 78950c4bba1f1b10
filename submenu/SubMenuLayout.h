// The sub-menu's geometry as plain functions: which slots an entry count hides, where a
// caption goes after the wrap rule, which fixed zone lies under the pointer and what a tick of
// the pointer tracking shows. The window (Viewer) only applies these results to its controls.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "menu/Count.h"

namespace submenu {

// The count text's rules (the slots shown, the slots tracked, the wrap shift) are the main
// window's: menu/Count.h.
using menu::kSlots;

// The caption top before the wrap rule, for slot 1 to 6: 109, 141, ..., 269.
int CaptionTop(int slot);

enum class Zone { None, Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Close };

// The slot (1 to 6) whose zone holds the pointer, or 0; the zones do not depend on the layout.
int SlotAt(int x, int y);
bool InCloseZone(int x, int y);

// A place of the window, relative to it.
struct Point {
  int X = 0, Y = 0;
};
// The middle of slot 1 to 6's zone, of the close zone, and a place outside every zone.
Point SlotPoint(int slot);
Point ClosePoint();
extern const Point kRestPoint;

// The help line of an entry: cut to its first kHelpLineLength characters, not escaped.
extern const std::size_t kHelpLineLength;
std::string HelpLine(const std::string& helpText);

// --- hover ---------------------------------------------------------------------------------
enum class FrameState { Untouched, Shown, Hidden };

struct HoverInput {
  int X = 0, Y = 0;  // pointer relative to the window
  std::string CountText;
  std::array<std::string, kSlots> HelpTexts;
};

struct HoverResult {
  std::array<FrameState, kSlots> Slots{};  // Untouched beyond the slots the count tracks
  FrameState Close = FrameState::Hidden;
  std::string Info;  // the help line as shown
};

HoverResult TrackPointer(const HoverInput& in);

// The keys' counterparts, as on the main window: the tracked zones in reading order (the
// entries, then the close zone), what a tick shows with one selected, and the zone shown.
std::vector<Zone> ZoneOrder(const HoverInput& in);
HoverResult ShowZone(const HoverInput& in, Zone zone);
Zone ShownZone(const HoverResult& r);

}  // namespace submenu

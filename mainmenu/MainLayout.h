// The main window's geometry as plain functions: where the menu slots go for an entry count,
// the caption wrap rule, which zone lies under the pointer and what the help line says.
// The window (MainForm) only applies these results to its controls.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "menu/Count.h"

namespace mainmenu {

using menu::kSlots;

// --- brand ---------------------------------------------------------------------------------
// The pictures the "back" setting chooses from, and each one's value, exact and in lower case.
enum class Brand { Quarel, Meldor, Povane, Zempa, Custom };
extern const std::array<const char*, 5> kBrandValues;  // by Brand
// The picture a back value shows: its brand, QUAREL's for an empty value, none for any other.
std::optional<Brand> BrandPicture(const std::string& back);
// The title shown where header is empty: "<BRAND> Praxislösungen" for the value of a brand that
// has one (all but custom); empty for every other value, the empty one included.
std::string DefaultTitle(const std::string& back);

// Doubles the first "&" of a text, so that a label draws it.
std::string EscapeAmpersand(const std::string& text);

struct SlotPlace {
  int FrameTop = 0;
  int FrameHeight = 0;
  int MarkerTop = 0;
  int CaptionTop = 0;
};

// The place of slot i (1 to 6) for an exact count n (i <= n; menu::ExactCount).
SlotPlace SlotPlaceFor(int n, int i);

// The wrap rule for one caption: given its top and its measured height H (16 per line), the
// count number v, the slot and the shift (menu::WrapShift), the caption's new top and height.
struct CaptionBox {
  int Top = 0;
  int Height = 0;
};
CaptionBox WrapCaption(int slot, int top, int measuredHeight, int countNumber, int shift);
// The number v of the wrap rule: the decimal digits at the very start of the count text, after
// an optional sign; 0 without a digit. Unlike the count number of the hover tracking it skips no
// blanks and knows no hexadecimal ("0x4" gives 0).
int WrapCountNumber(const std::string& countText);

// --- hover ---------------------------------------------------------------------------------
// Rows between two slots of the band geometry, by count text.
int BandPitch(const std::string& countText);

// A place of the window, relative to it.
struct Point {
  int X = 0, Y = 0;
};

// A zone of the window that the pointer tracking tests, its bounds included.
struct ZoneBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Holds(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
  Point Middle() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
};

// The band of slot 1 to 6 for a count text, whether or not the count tracks the slot.
ZoneBox SlotBand(const std::string& countText, int slot);

// The fixed zones below the entries, each tracked only where it shows.
enum class Zone { Demo, Viewer, Close, Licence };
ZoneBox ZoneBoxOf(Zone zone);

// A place of the window outside every zone.
extern const Point kRestPoint;

enum class FrameState { Untouched, Shown, Hidden };

struct HoverInput {
  int X = 0, Y = 0;  // pointer relative to the window
  std::string CountText;
  std::array<std::string, kSlots> HelpTexts;
  bool DemoOn = false;
  bool ViewerOn = false;
  bool LicenceVisible = false;
};

struct HoverResult {
  std::array<FrameState, kSlots> Slots{};
  FrameState Demo = FrameState::Untouched;
  FrameState Viewer = FrameState::Untouched;
  FrameState Close = FrameState::Hidden;
  FrameState Licence = FrameState::Untouched;  // Untouched when the link is hidden
  std::string Info;                            // the help line as shown
};

HoverResult TrackPointer(const HoverInput& in);

// --- keyboard ------------------------------------------------------------------------------
// The zones a key can select, named in their reading order.
enum class MenuZone { None, Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Demo, Viewer, Licence, Close };

// The zones the hover rule tracks, in reading order: the entries, the demo entry, the sub-menu
// entry, the licence link, the close zone.
std::vector<MenuZone> ZoneOrder(const HoverInput& in);
// What a tick shows with `zone` selected: exactly what the pointer resting on it alone shows.
// A zone the rule does not track shows nothing, as the pointer outside every zone.
HoverResult ShowZone(const HoverInput& in, MenuZone zone);
// The zone a tick's result shows, the first in reading order (where two overlap, the entry is
// the one a press acts on); None when no frame is raised.
MenuZone ShownZone(const HoverResult& r);

// The help line of an entry: cut to its first kHelpLineLength characters, then escaped.
extern const std::size_t kHelpLineLength;
std::string EntryHelpLine(const std::string& helpText);

// The captions of the entries below the six and of the licence link, as the window draws them.
extern const char* const kCaptionDemo;
extern const char* const kCaptionViewer;
extern const char* const kCaptionLicence;

extern const char* const kHelpDemo;
extern const char* const kHelpViewer;
extern const char* const kHelpLicence;

}  // namespace mainmenu

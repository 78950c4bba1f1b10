// The main window's geometry as plain functions: where the menu slots go for an entry count,
// the caption wrap rule, which zone lies under the pointer and what the help line says.
// The window (MainForm) only applies these results to its controls.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace mainmenu {

constexpr int kSlots = 6;

// Doubles the first "&" of a text, so that a label draws it.
std::string EscapeAmpersand(const std::string& text);

// The count text selects a layout only when it is exactly "1" to "6".
std::optional<int> ExactCount(const std::string& countText);

struct SlotPlace {
  int FrameTop = 0;
  int FrameHeight = 0;
  int MarkerTop = 0;
  int CaptionTop = 0;
};

// The place of slot i (1 to 6) for an exact count n (i <= n).
SlotPlace SlotPlaceFor(int n, int i);
// The caption shift of the wrap rule: 7 for "5" and "6", 9 for every other count text.
int CaptionShift(const std::string& countText);

// The wrap rule for one caption: given its top and its measured height H (16 per line), the
// count number v and the slot, the caption's new top and height.
struct CaptionBox {
  int Top = 0;
  int Height = 0;
};
CaptionBox WrapCaption(int slot, int top, int measuredHeight, int countNumber, int shift);

// --- hover ---------------------------------------------------------------------------------
// Rows between two slots of the band geometry, by count text.
int BandPitch(const std::string& countText);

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

// The help line of an entry: cut to 49 characters when it has 50 or more, then escaped.
std::string EntryHelpLine(const std::string& helpText);

extern const char* const kHelpDemo;
extern const char* const kHelpViewer;
extern const char* const kHelpClose;
extern const char* const kHelpLicence;

}  // namespace mainmenu

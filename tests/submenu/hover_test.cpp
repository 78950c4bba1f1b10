// The sub-menu's pointer tracking as a pure rule: which frames a tick shows, hides or leaves,
// and the help line it sets.
#include <gtest/gtest.h>

#include <string>

#include "submenu/SubMenuLayout.h"

using namespace submenu;

namespace {

HoverInput At(int x, int y, const std::string& count) {
  HoverInput in;
  in.X = x;
  in.Y = y;
  in.CountText = count;
  for (int i = 0; i < kSlots; ++i) in.HelpTexts[i] = "Hilfe " + std::to_string(i + 1);
  return in;
}

// A tick's frames as a text: per slot "+" shown, "-" hidden, "." untouched; then the close
// zone's "+" or "-".
std::string Frames(const HoverResult& r) {
  std::string s;
  for (FrameState f : r.Slots)
    s += f == FrameState::Shown ? '+' : f == FrameState::Hidden ? '-' : '.';
  return s + " " + (r.Close == FrameState::Shown ? '+' : '-');
}

}  // namespace

TEST(SubMenuHover, TheCountNumberTracksTheSlotsAndTheCloseZoneIsAlwaysTracked) {
  struct Case {
    int x, y;
    const char* count;
    const char* frames;
    const char* info;
  } cases[] = {
      {265, 116, "6", "+----- -", "Hilfe 1"},
      {265, 276, "6", "-----+ -", "Hilfe 6"},
      {265, 148, "1", "-..... -", ""},         // slot 2 lies beyond the count
      {265, 148, "", "-..... -", ""},          // no number: slot 1 alone
      {265, 116, "0", "+..... -", "Hilfe 1"},  // slot 1 is always tracked
      {265, 276, "9", "-----+ -", "Hilfe 6"},
      {265, 212, "3a", "---... -", ""},  // the number at the start counts
      {265, 180, "3a", "--+... -", "Hilfe 3"},
      {265, 132, "6", "------ -", ""},  // the row between two slots
      {485, 313, "2", "--.... +", "Installationen beenden"},
      {kRestPoint.X, kRestPoint.Y, "6", "------ -", ""},
  };
  for (const Case& c : cases) {
    const HoverResult r = TrackPointer(At(c.x, c.y, c.count));
    EXPECT_EQ(Frames(r), c.frames) << c.x << "," << c.y << " count \"" << c.count << "\"";
    EXPECT_EQ(r.Info, c.info) << c.x << "," << c.y << " count \"" << c.count << "\"";
  }
}

TEST(SubMenuHover, TheHelpLineIsCutAndNotEscaped) {
  HoverInput in = At(265, 116, "1");
  in.HelpTexts[0] = "A & B " + std::string(40, 'x');
  EXPECT_EQ(TrackPointer(in).Info, in.HelpTexts[0].substr(0, 40));
}

// The main window's pure rules: slot places, the caption wrap rule, the hover zones and the
// help line.
#include <gtest/gtest.h>

#include "mainmenu/MainLayout.h"

using namespace mainmenu;

TEST(MainLayout, SlotPlacesFollowTheCountTable) {
  struct Case {
    int n;
    std::vector<int> frames, markers, captions;
    int height;
  } cases[] = {
      {1, {90}, {115}, {112}, 60},
      {2, {90, 140}, {110, 160}, {107, 157}, 50},
      {3, {90, 135, 180}, {107, 152, 197}, {104, 149, 194}, 45},
      {4, {90, 125, 160, 195}, {102, 137, 172, 207}, {99, 134, 169, 204}, 35},
      {5, {90, 120, 150, 180, 210}, {100, 130, 160, 190, 220}, {97, 127, 157, 187, 217}, 30},
      {6, {90, 120, 150, 180, 210, 240}, {100, 130, 160, 190, 220, 250}, {97, 127, 157, 187, 217, 247}, 30},
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= c.n; ++i) {
      SlotPlace p = SlotPlaceFor(c.n, i);
      EXPECT_EQ(p.FrameTop, c.frames[i - 1]) << c.n << "/" << i;
      EXPECT_EQ(p.FrameHeight, c.height) << c.n << "/" << i;
      EXPECT_EQ(p.MarkerTop, c.markers[i - 1]) << c.n << "/" << i;
      EXPECT_EQ(p.CaptionTop, c.captions[i - 1]) << c.n << "/" << i;
    }
  }
}

TEST(MainLayout, WrapRuleMovesAndCutsCaptions) {
  struct Case {
    int slot, top, measured, v, shift, wantTop, wantHeight;
  } cases[] = {
      {1, 97, 16, 6, 7, 97, 16},    // one line: unchanged
      {2, 127, 32, 5, 7, 120, 32},  // "5": two lines move up by 7
      {1, 107, 48, 2, 9, 89, 45},   // "2": three lines, 45 high, shifted twice
      {1, 99, 48, 4, 9, 90, 32},    // "4": the 45 rule needs v below 4
      {4, 97, 48, 0, 9, 88, 32},    // slots 4 to 6 never get 45
      {3, 157, 64, 3, 9, 139, 45},  // "03" reads as 3
  };
  for (const Case& c : cases) {
    CaptionBox b = WrapCaption(c.slot, c.top, c.measured, c.v, c.shift);
    EXPECT_EQ(b.Top, c.wantTop) << c.slot << " " << c.measured << " " << c.v;
    EXPECT_EQ(b.Height, c.wantHeight) << c.slot << " " << c.measured << " " << c.v;
  }
}

TEST(MainLayout, WrapCountNumberReadsDecimalDigitsAfterASign) {
  const std::pair<const char*, int> cases[] = {
      {"4", 4},  {"03", 3}, {"+2", 2},  {"-5", -5}, {"3a", 3}, {"", 0},
      {"0x4", 0}, {"$5", 0}, {"x7", 0}, {" 5", 0},  {"-", 0},  {"99999999999", 999999999},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(WrapCountNumber(text), want) << '"' << text << '"';
}

namespace {
HoverInput At(int x, int y, const std::string& count = "6") {
  HoverInput in;
  in.X = x;
  in.Y = y;
  in.CountText = count;
  for (int i = 0; i < kSlots; ++i) in.HelpTexts[i] = "Hilfe " + std::to_string(i + 1);
  in.DemoOn = in.ViewerOn = in.LicenceVisible = true;
  return in;
}

// Which frames a tick shows, as a compact text: slots by number, then d, v, c, l.
std::string Shown(const HoverResult& r) {
  std::string s;
  for (int i = 0; i < kSlots; ++i)
    if (r.Slots[i] == FrameState::Shown) s += std::to_string(i + 1);
  if (r.Demo == FrameState::Shown) s += "d";
  if (r.Viewer == FrameState::Shown) s += "v";
  if (r.Close == FrameState::Shown) s += "c";
  if (r.Licence == FrameState::Shown) s += "l";
  return s;
}
}  // namespace

TEST(MainHover, ZoneBordersAreInclusiveAndRowsBetweenSlotsBelongToNone) {
  struct Case {
    int x, y;
    const char* count;
    const char* want;
  } cases[] = {
      {27, 91, "6", "1"},     {270, 119, "6", "1"},  {26, 100, "6", ""},     {271, 100, "6", ""},
      {100, 90, "6", ""},     {100, 120, "6", ""},   {100, 121, "6", "2"},   {100, 269, "6", "6"},
      {100, 140, "2", ""},    {100, 141, "2", "2"},  {100, 189, "2", "2"},   {100, 190, "2", ""},
      {27, 271, "6", "d"},    {264, 282, "6", "d"},  {265, 275, "6", ""},    {27, 283, "6", ""},
      {282, 285, "6", "v"},   {283, 290, "6", ""},   {27, 300, "6", "v"},    {27, 301, "6", ""},
      {503, 285, "6", "c"},   {581, 301, "6", "c"},  {502, 290, "6", ""},    {582, 290, "6", ""},
      {305, 385, "6", "l"},   {412, 403, "6", "l"},  {304, 390, "6", ""},    {413, 390, "6", ""},
      {100, 149, "", "1"},    {100, 151, "", ""},    {100, 100, "0", "1"},   // slot 1 is always tracked
      {100, 300, "06", "4v"}, {100, 275, "7", "4d"}, {100, 350, "9", "5"},   {100, 420, "9", "6"},
      {100, 350, "3a", ""},   {100, 200, "3a", "2"}, {100, 200, "$3", "2"},  {100, 200, "-3", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(TrackPointer(At(c.x, c.y, c.count))), c.want) << c.x << "," << c.y << " count " << c.count;
  }
}

// The points the author's preview hovers: each raises its own frame and no other.
TEST(MainHover, EachZonesMiddleRaisesItsFrameAloneAndTheRestPointNone) {
  const struct {
    Zone zone;
    const char* want;
  } zones[] = {{Zone::Demo, "d"}, {Zone::Viewer, "v"}, {Zone::Close, "c"}, {Zone::Licence, "l"}};
  for (const auto& c : zones) {
    const Point p = ZoneBoxOf(c.zone).Middle();
    EXPECT_EQ(Shown(TrackPointer(At(p.X, p.Y))), c.want) << c.want;
  }
  for (const char* count : {"1", "2", "3", "4", "5", "6"}) {
    for (int k = 1; k <= count[0] - '0'; ++k) {
      const Point p = SlotBand(count, k).Middle();
      EXPECT_EQ(Shown(TrackPointer(At(p.X, p.Y, count))), std::to_string(k)) << count << "/" << k;
    }
  }
  EXPECT_EQ(Shown(TrackPointer(At(kRestPoint.X, kRestPoint.Y))), "");
}

TEST(MainHover, HelpLineComesFromTheLastZoneInOrderAndUntrackedSlotsStayUntouched) {
  HoverResult overlap = TrackPointer(At(100, 275, "7"));
  EXPECT_EQ(overlap.Info, "Demosoftware") << "the demo zone comes after the entries";

  HoverResult two = TrackPointer(At(100, 100, "2"));
  EXPECT_EQ(two.Info, "Hilfe 1");
  EXPECT_EQ(two.Slots[1], FrameState::Hidden);
  EXPECT_EQ(two.Slots[2], FrameState::Untouched);
  EXPECT_EQ(TrackPointer(At(600, 600, "2")).Info, "");

  HoverInput off = At(100, 275, "6");
  off.DemoOn = off.ViewerOn = off.LicenceVisible = false;
  HoverResult r = TrackPointer(off);
  EXPECT_EQ(r.Demo, FrameState::Untouched);
  EXPECT_EQ(r.Viewer, FrameState::Untouched);
  EXPECT_EQ(r.Licence, FrameState::Untouched);
  EXPECT_EQ(r.Close, FrameState::Hidden);
}

TEST(MainHover, HelpLinesAreCutAt49BeforeTheEscaping) {
  const std::string h49(49, 'a');
  EXPECT_EQ(EntryHelpLine(h49), h49);
  EXPECT_EQ(EntryHelpLine(h49 + "b"), h49);
  EXPECT_EQ(EntryHelpLine(std::string(48, 'a') + "&b"), std::string(48, 'a') + "&&");
  EXPECT_EQ(EntryHelpLine("A & B & C"), "A && B & C");
  EXPECT_EQ(EscapeAmpersand("ohne"), "ohne");
  EXPECT_EQ(EscapeAmpersand("&"), "&&");
}

namespace {
std::string Names(const std::vector<MenuZone>& order) {
  static const char* const names[] = {"-", "1", "2", "3", "4", "5", "6", "d", "v", "l", "c"};
  std::string s;
  for (MenuZone z : order) s += names[static_cast<int>(z)];
  return s;
}
}  // namespace

TEST(MainKeys, ReadingOrderFollowsTheTrackedEntriesAndTheExtras) {
  struct Case {
    const char* count;
    bool demo, viewer, licence;
    const char* want;
  } cases[] = {
      {"1", false, false, false, "1c"},      {"3", true, true, true, "123dvlc"}, {"6", false, true, false, "123456vc"},
      {"4", true, false, true, "1234dlc"},   {"0", false, false, true, "1lc"},  {"", true, false, false, "1dc"},
      {"06", false, false, false, "123456c"}, {"9", false, false, false, "123456c"}, {"2a", false, false, false, "12c"},
  };
  for (const Case& c : cases) {
    HoverInput in = At(0, 0, c.count);
    in.DemoOn = c.demo;
    in.ViewerOn = c.viewer;
    in.LicenceVisible = c.licence;
    EXPECT_EQ(Names(ZoneOrder(in)), c.want) << "count " << c.count;
  }
}

// A selected zone shows what the pointer resting in it shows: the same frames, hidden and
// untouched alike, and the same help line.
TEST(MainKeys, ASelectedZoneShowsWhatHoveringItShows) {
  for (const char* count : {"1", "2", "3", "4", "5", "6"}) {
    for (MenuZone zone : ZoneOrder(At(0, 0, count))) {
      Point p;
      switch (zone) {
        case MenuZone::Demo: p = ZoneBoxOf(Zone::Demo).Middle(); break;
        case MenuZone::Viewer: p = ZoneBoxOf(Zone::Viewer).Middle(); break;
        case MenuZone::Licence: p = ZoneBoxOf(Zone::Licence).Middle(); break;
        case MenuZone::Close: p = ZoneBoxOf(Zone::Close).Middle(); break;
        default: p = SlotBand(count, static_cast<int>(zone)).Middle();
      }
      const HoverResult hover = TrackPointer(At(p.X, p.Y, count));
      const HoverResult keyed = ShowZone(At(0, 0, count), zone);
      EXPECT_EQ(keyed.Slots, hover.Slots) << count << " " << Names({zone});
      EXPECT_EQ(keyed.Demo, hover.Demo) << count << " " << Names({zone});
      EXPECT_EQ(keyed.Viewer, hover.Viewer) << count << " " << Names({zone});
      EXPECT_EQ(keyed.Close, hover.Close) << count << " " << Names({zone});
      EXPECT_EQ(keyed.Licence, hover.Licence) << count << " " << Names({zone});
      EXPECT_EQ(keyed.Info, hover.Info) << count << " " << Names({zone});
      EXPECT_EQ(ShownZone(keyed), zone);
    }
  }
  HoverInput off = At(0, 0, "2");
  off.DemoOn = false;
  EXPECT_EQ(Shown(ShowZone(off, MenuZone::Slot3)), "") << "an untracked slot shows nothing";
  EXPECT_EQ(Shown(ShowZone(off, MenuZone::Demo)), "");
  EXPECT_EQ(ShownZone(TrackPointer(At(100, 275, "7"))), MenuZone::Slot4) << "of two overlapping zones, the entry";
}

#include "mainmenu/MainLayout.h"

#include <algorithm>
#include <limits>

#include "menu/CloseZone.h"

namespace mainmenu {

const char* const kCaptionDemo = "Demo-Versionen";
const char* const kCaptionViewer = "Zusatzsoftware";
const char* const kCaptionLicence = "Lizenzbedingungen";
const char* const kHelpDemo = "Demosoftware";
const char* const kHelpViewer = "Zusatzsoftware";
const char* const kHelpLicence = "Lizenzbedingungen anzeigen";

const std::array<const char*, 5> kBrandValues = {"quarel", "meldor", "povane", "zempa", "custom"};

std::optional<Brand> BrandPicture(const std::string& back) {
  if (back.empty()) return Brand::Quarel;
  for (std::size_t i = 0; i < kBrandValues.size(); ++i)
    if (back == kBrandValues[i]) return static_cast<Brand>(i);
  return std::nullopt;
}

std::string DefaultTitle(const std::string& back) {
  static constexpr std::array<const char*, 4> kTitles = {
      "QUAREL Praxisl\xF6sungen", "MELDOR Praxisl\xF6sungen", "POVANE Praxisl\xF6sungen",
      "ZEMPA Praxisl\xF6sungen"};
  const std::optional<Brand> brand = back.empty() ? std::nullopt : BrandPicture(back);
  if (!brand || *brand == Brand::Custom) return {};
  return kTitles[static_cast<std::size_t>(*brand)];
}

std::string EscapeAmpersand(const std::string& text) {
  std::size_t at = text.find('&');
  if (at == std::string::npos) return text;
  std::string result = text;
  result.insert(at + 1, 1, '&');
  return result;
}

namespace {
// Frame height for the exact counts 1 to 6.
constexpr std::array<int, kSlots + 1> kFrameHeight = {0, 60, 50, 45, 35, 30, 30};
constexpr int kTop = 90;
}  // namespace

SlotPlace SlotPlaceFor(int n, int i) {
  const int h = kFrameHeight.at(n);
  SlotPlace p;
  p.FrameTop = kTop + (i - 1) * h;
  p.FrameHeight = h;
  p.MarkerTop = p.FrameTop + (h - 10) / 2;
  p.CaptionTop = p.FrameTop + (h - 16) / 2;
  return p;
}

int WrapCountNumber(const std::string& countText) {
  constexpr long long kMax = std::numeric_limits<int>::max();
  std::size_t i = 0;
  const bool negative = !countText.empty() && countText[0] == '-';
  if (negative || (!countText.empty() && countText[0] == '+')) i = 1;
  long long value = 0;
  for (; i < countText.size() && countText[i] >= '0' && countText[i] <= '9'; ++i) {
    const long long next = value * 10 + (countText[i] - '0');
    if (next > kMax) break;  // stops before a digit that would overflow, as the count number does
    value = next;
  }
  return static_cast<int>(negative ? -value : value);
}

CaptionBox WrapCaption(int slot, int top, int measuredHeight, int countNumber, int shift) {
  CaptionBox box{top, measuredHeight};
  if (measuredHeight > 16) {
    box.Height = 32;
    box.Top -= shift;
  }
  if (slot <= 3 && countNumber < 4 && measuredHeight > 32) {
    box.Height = 45;
    box.Top -= shift;
  }
  return box;
}

int BandPitch(const std::string& countText) {
  auto n = menu::ExactCount(countText);
  return n ? kFrameHeight.at(*n) : 60;
}

const std::size_t kHelpLineLength = 49;

std::string EntryHelpLine(const std::string& helpText) {
  return EscapeAmpersand(helpText.substr(0, kHelpLineLength));
}

ZoneBox SlotBand(const std::string& countText, int slot) {
  const int pitch = BandPitch(countText);
  // The rows between two bands belong to neither.
  return {27, kTop + (slot - 1) * pitch + 1, 270, kTop + slot * pitch - 1};
}

ZoneBox ZoneBoxOf(Zone zone) {
  switch (zone) {
    case Zone::Demo:
      return {27, 271, 264, 282};
    case Zone::Viewer:
      return {27, 285, 282, 300};
    case Zone::Close:
      return {503, 285, 581, 301};
    case Zone::Licence:
      return {305, 385, 412, 403};
  }
  return {};
}

const Point kRestPoint{560, 40};

HoverResult TrackPointer(const HoverInput& in) {
  HoverResult r;
  const int x = in.X;
  const int y = in.Y;
  for (int k = 1; k <= menu::TrackedSlots(in.CountText); ++k) {
    if (SlotBand(in.CountText, k).Holds(x, y)) {
      r.Slots[k - 1] = FrameState::Shown;
      r.Info = EntryHelpLine(in.HelpTexts[k - 1]);
    } else {
      r.Slots[k - 1] = FrameState::Hidden;
    }
  }
  auto zone = [&](bool tracked, Zone z, FrameState& frame, const char* help) {
    if (!tracked) return;
    if (ZoneBoxOf(z).Holds(x, y)) {
      frame = FrameState::Shown;
      r.Info = help;
    } else {
      frame = FrameState::Hidden;
    }
  };
  zone(in.DemoOn, Zone::Demo, r.Demo, kHelpDemo);
  zone(in.ViewerOn, Zone::Viewer, r.Viewer, kHelpViewer);
  zone(true, Zone::Close, r.Close, menu::kHelpClose);
  zone(in.LicenceVisible, Zone::Licence, r.Licence, kHelpLicence);
  return r;
}

std::vector<MenuZone> ZoneOrder(const HoverInput& in) {
  std::vector<MenuZone> order;
  for (int k = 1; k <= menu::TrackedSlots(in.CountText); ++k) order.push_back(static_cast<MenuZone>(k));
  if (in.DemoOn) order.push_back(MenuZone::Demo);
  if (in.ViewerOn) order.push_back(MenuZone::Viewer);
  if (in.LicenceVisible) order.push_back(MenuZone::Licence);
  order.push_back(MenuZone::Close);
  return order;
}

HoverResult ShowZone(const HoverInput& in, MenuZone zone) {
  // The pointer at rest outside: every tracked zone hidden, the others untouched, no help line.
  HoverInput away = in;
  away.X = kRestPoint.X;
  away.Y = kRestPoint.Y;
  HoverResult r = TrackPointer(away);
  const std::vector<MenuZone> order = ZoneOrder(in);
  if (std::find(order.begin(), order.end(), zone) == order.end()) return r;
  switch (zone) {
    case MenuZone::Demo:
      r.Demo = FrameState::Shown;
      r.Info = kHelpDemo;
      break;
    case MenuZone::Viewer:
      r.Viewer = FrameState::Shown;
      r.Info = kHelpViewer;
      break;
    case MenuZone::Licence:
      r.Licence = FrameState::Shown;
      r.Info = kHelpLicence;
      break;
    case MenuZone::Close:
      r.Close = FrameState::Shown;
      r.Info = menu::kHelpClose;
      break;
    default: {
      const int slot = static_cast<int>(zone) - static_cast<int>(MenuZone::Slot1);
      r.Slots[slot] = FrameState::Shown;
      r.Info = EntryHelpLine(in.HelpTexts[slot]);
    }
  }
  return r;
}

MenuZone ShownZone(const HoverResult& r) {
  for (int i = 0; i < kSlots; ++i)
    if (r.Slots[i] == FrameState::Shown) return static_cast<MenuZone>(static_cast<int>(MenuZone::Slot1) + i);
  if (r.Demo == FrameState::Shown) return MenuZone::Demo;
  if (r.Viewer == FrameState::Shown) return MenuZone::Viewer;
  if (r.Licence == FrameState::Shown) return MenuZone::Licence;
  if (r.Close == FrameState::Shown) return MenuZone::Close;
  return MenuZone::None;
}

}  // namespace mainmenu

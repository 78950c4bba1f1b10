#include "mainmenu/MainLayout.h"

#include "launch/Val.h"

namespace mainmenu {

const char* const kHelpDemo = "Demosoftware";
const char* const kHelpViewer = "Zusatzsoftware";
const char* const kHelpClose = "Installationen beenden";
const char* const kHelpLicence = "Lizenzbedingungen anzeigen";

std::string EscapeAmpersand(const std::string& text) {
  std::size_t at = text.find('&');
  if (at == std::string::npos) return text;
  std::string result = text;
  result.insert(at + 1, 1, '&');
  return result;
}

std::optional<int> ExactCount(const std::string& countText) {
  if (countText.size() == 1 && countText[0] >= '1' && countText[0] <= '6') return countText[0] - '0';
  return std::nullopt;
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

int CaptionShift(const std::string& countText) {
  auto n = ExactCount(countText);
  return n && *n >= 5 ? 7 : 9;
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
  auto n = ExactCount(countText);
  return n ? kFrameHeight.at(*n) : 60;
}

std::string EntryHelpLine(const std::string& helpText) {
  return EscapeAmpersand(helpText.size() >= 50 ? helpText.substr(0, 49) : helpText);
}

HoverResult TrackPointer(const HoverInput& in) {
  HoverResult r;
  const int x = in.X;
  const int y = in.Y;
  const int count = launch::CountNumber(in.CountText);
  const int pitch = BandPitch(in.CountText);
  auto inSlot = [&](int k) {
    return x >= 27 && x <= 270 && y > kTop + (k - 1) * pitch && y < kTop + k * pitch;
  };
  for (int k = 1; k <= kSlots; ++k) {
    if (k > 1 && count < k) break;
    if (inSlot(k)) {
      r.Slots[k - 1] = FrameState::Shown;
      r.Info = EntryHelpLine(in.HelpTexts[k - 1]);
    } else {
      r.Slots[k - 1] = FrameState::Hidden;
    }
  }
  auto zone = [&](bool tracked, int x0, int x1, int y0, int y1, FrameState& frame, const char* help) {
    if (!tracked) return;
    if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
      frame = FrameState::Shown;
      r.Info = help;
    } else {
      frame = FrameState::Hidden;
    }
  };
  zone(in.DemoOn, 27, 264, 271, 282, r.Demo, kHelpDemo);
  zone(in.ViewerOn, 27, 282, 285, 300, r.Viewer, kHelpViewer);
  zone(true, 503, 581, 285, 301, r.Close, kHelpClose);
  zone(in.LicenceVisible, 305, 412, 385, 403, r.Licence, kHelpLicence);
  return r;
}

}  // namespace mainmenu

#include "submenu/SubMenuLayout.h"

namespace submenu {

const char* const kHelpClose = "Installationen beenden";

int ShownSlots(const std::string& countText) {
  if (countText.size() == 1 && countText[0] >= '1' && countText[0] <= '6') return countText[0] - '0';
  return kSlots;
}

int WrapShift(const std::string& countText) { return countText == "5" || countText == "6" ? 7 : 9; }

int CaptionTop(int slot) { return 109 + 32 * (slot - 1); }

int SlotAt(int x, int y) {
  if (!(150 < x && x < 380)) return 0;
  for (int k = 1; k <= kSlots; ++k) {
    const int top = 100 + 32 * (k - 1);
    if (top < y && y < top + 32) return k;
  }
  return 0;
}

bool InCloseZone(int x, int y) { return 448 < x && x < 523 && 303 < y && y < 323; }

std::string HelpLine(const std::string& helpText) {
  return helpText.size() > 40 ? helpText.substr(0, 40) : helpText;
}

}  // namespace submenu

#include "menu/Count.h"

#include <algorithm>
#include <limits>

namespace menu {

int CountNumber(const std::string& text) {
  constexpr long long kMax = std::numeric_limits<int>::max();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i >= n) return 0;
  bool negative = false;
  bool hex = false;
  switch (text[i]) {
    case '$':
    case 'x':
    case 'X':
      hex = true;
      ++i;
      break;
    case '0':
      if (i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
      }
      break;
    case '-':
      negative = true;
      ++i;
      break;
    case '+':
      ++i;
      break;
    default:
      break;
  }
  long long value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return static_cast<int>(value);
    }
    const long long next = value * (hex ? 16 : 10) + digit;
    if (next > kMax) return static_cast<int>(value);
    value = next;
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> ExactCount(const std::string& countText) {
  if (countText.size() == 1 && countText[0] >= '1' && countText[0] <= '6') return countText[0] - '0';
  return std::nullopt;
}

std::string ExactCountTexts() {
  // Read off the rule itself, so that the wording follows it: the exact texts are single digits.
  std::string first, last;
  for (char c = '0'; c <= '9'; ++c) {
    if (!ExactCount(std::string(1, c))) continue;
    if (first.empty()) first = std::string(1, c);
    last = std::string(1, c);
  }
  return '"' + first + "\" to \"" + last + '"';
}

int ShownSlots(const std::string& countText) { return ExactCount(countText).value_or(kSlots); }

int TrackedSlots(const std::string& countText) { return std::clamp(CountNumber(countText), 1, kSlots); }

int WrapShift(const std::string& countText) {
  const std::optional<int> n = ExactCount(countText);
  return n && *n >= 5 ? 7 : 9;
}

}  // namespace menu

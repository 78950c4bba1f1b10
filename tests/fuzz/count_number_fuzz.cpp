// The count number over arbitrary texts. Where the text is a plain decimal number that fits,
// the result must be that number; a result is negative only for a text with a minus sign.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "menu/Count.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int number = menu::CountNumber(text);
  const std::size_t start = text.find_first_not_of(' ');
  if (number < 0 && (start == std::string::npos || text[start] != '-')) std::abort();

  if (start == std::string::npos || text.find_first_not_of("0123456789", start) != std::string::npos)
    return 0;
  long long expected = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    expected = expected * 10 + (text[i] - '0');
    if (expected > std::numeric_limits<int>::max()) return 0;
  }
  if (number != expected) std::abort();
  return 0;
}

// The locale on Windows: nothing to take or convert.
#include "platform/System.h"

namespace platform {

// Windows gives its texts in the user's language and the ANSI code page already.
void TakeUserLocale() {}
std::string AnsiFromSystem(std::string_view text) { return std::string(text); }
std::string TerminalText(std::string_view cp1252) { return std::string(cp1252); }

}  // namespace platform

// The locale on Windows: nothing to take or convert; the console's characters.
#include "platform/System.h"

#include <algorithm>

#include "platform/windows/Win32.h"

namespace platform {

// Windows gives its texts in the user's language and the ANSI code page already.
void TakeUserLocale() {}
std::string AnsiFromSystem(std::string_view text) { return std::string(text); }
std::string TerminalText(std::string_view cp1252) { return std::string(cp1252); }

bool WriteToConsole(std::FILE* stream, std::string_view utf8) {
  if (stream != stdout && stream != stderr) return false;
  HANDLE console = ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !console || !::GetConsoleMode(console, &mode)) return false;
  std::fflush(stream);
  const std::wstring wide = win32::Widened(utf8, CP_UTF8);
  // Older consoles take a few kilobytes per call at most.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size(); at += kPiece) {
    const DWORD n = static_cast<DWORD>(std::min(kPiece, wide.size() - at));
    DWORD written = 0;
    if (!::WriteConsoleW(console, wide.data() + at, n, &written, nullptr)) break;
  }
  return true;
}

}  // namespace platform

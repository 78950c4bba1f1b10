#include "tools/Console.h"

#include <cstdarg>
#include <string>

#include "platform/System.h"

namespace authoring {

void Print(std::FILE* stream, std::string_view utf8) {
  if (!platform::WriteToConsole(stream, utf8)) std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

void Printf(std::FILE* stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(n));
    Print(stream, text);
  }
  va_end(again);
}

}  // namespace authoring

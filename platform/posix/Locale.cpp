// The user's locale on Linux: taken at start-up, so that the system's texts (the descriptions
// of failed opens) come in the user's language, and the character set in which those texts
// arrive and in which the terminal expects the tools' output.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/System.h"
#include "platform/Codepage.h"

namespace platform {
namespace {

// The plain C locale names ASCII; a terminal in it gets UTF-8, as the texts of the desktop's
// tools come in it there too.
bool Utf8OrPlain(const char* codeset) {
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

// The text converted from one character set to another; nothing when the system has no such
// conversion or a byte does not fit.
bool Convert(const char* from, const char* to, std::string_view text, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open answers (iconv_t)-1 for a conversion it does not know.
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return false;
  out.assign(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* put = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &put, &outLeft) != static_cast<std::size_t>(-1) &&
                  iconv(cd, nullptr, nullptr, &put, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok;
}

}  // namespace

void TakeUserLocale() {
  setlocale(LC_ALL, "");
  // Numbers are read and written by the program's own rules, whatever the user's locale.
  setlocale(LC_NUMERIC, "C");
}

std::string AnsiFromSystem(std::string_view text) {
  const char* codeset = nl_langinfo(CODESET);
  std::string utf8;
  if (Utf8OrPlain(codeset) || !Convert(codeset, "UTF-8", text, utf8)) return AnsiFromUtf8Lossy(text);
  return AnsiFromUtf8Lossy(utf8);
}

std::string TerminalText(std::string_view cp1252) {
  const char* codeset = nl_langinfo(CODESET);
  if (Utf8OrPlain(codeset)) return Utf8FromAnsi(cp1252);
  std::string out;
  const std::string target = std::string(codeset) + "//TRANSLIT";
  return Convert("CP1252", target.c_str(), cp1252, out) ? out : Utf8FromAnsi(cp1252);
}

bool WriteToConsole(std::FILE* /*stream: a terminal takes the bytes as written*/,
                    std::string_view /*utf8*/) {
  return false;
}

// Linux names are bytes; the file layer takes the tool's UTF-8 as it is.
void NameFilesInUtf8() {}

}  // namespace platform

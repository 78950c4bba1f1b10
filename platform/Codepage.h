// The program's strings are Windows-1252, as its INI files are; Linux file names, the system's
// texts and the drawing libraries speak UTF-8. These are the conversions at that border.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Every byte has a character. The five bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same number, as Windows converts them,
// so that the conversion can be undone.
std::string Utf8FromAnsi(std::string_view cp1252);

// Nothing when the text is no valid UTF-8 or holds a character Windows-1252 cannot hold: the
// caller keeps the bytes it has rather than a string that names something else.
std::optional<std::string> AnsiFromUtf8(std::string_view utf8);

// For texts that are only shown: a character Windows-1252 cannot hold becomes "?", and a byte
// that starts no valid UTF-8 sequence is kept as it is, so Latin-1 text comes through unchanged.
std::string AnsiFromUtf8Lossy(std::string_view utf8);

// The length (1 to 4) of the UTF-8 sequence `s` starts with, its character in `cp`; 0 when it
// starts with none: a stray or cut-short sequence, an overlong form, a surrogate.
std::size_t DecodeUtf8(std::string_view s, char32_t& cp);

// A wide text (UTF-16 on Windows, as its command line and file names are; UTF-32 elsewhere) as
// UTF-8. A lone surrogate, which no name can be typed with, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform

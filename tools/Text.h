// Text conversions of the author's tool. The menu's files and texts are Windows-1252; file
// names on a Linux disc are UTF-8; the tool's reports are UTF-8 (JSON requires it).
#pragma once

#include <string>
#include <string_view>

namespace authoring {

// What Windows-1252 cannot hold becomes "?". Bytes that are no UTF-8 (a name copied from a
// Windows disc as raw bytes) are taken as Windows-1252 already. The other way round is
// platform::Utf8FromAnsi.
std::string Cp1252FromUtf8(std::string_view utf8);
// True when the text holds at least one multi-byte UTF-8 sequence, nothing that is not UTF-8,
// and only characters a text saved as UTF-8 is likely to mean: a text saved as UTF-8 that the
// menu would read as Windows-1252. Windows-1252 text whose bytes merely form UTF-8 ("Spaß“",
// an NKo letter as UTF-8) is none.
bool LooksLikeUtf8(std::string_view text);
// The same judgement of a text given in pieces of any size (a sequence may be split between
// them), without keeping the text.
class Utf8Judge {
 public:
  void Take(std::string_view piece);
  // Whether all of it so far looks like UTF-8 (as LooksLikeUtf8).
  bool Looks() const { return !failed_ && pending_.empty() && multiByte_; }

 private:
  std::string pending_;  // a sequence begun at the end of the last piece
  bool failed_ = false, multiByte_ = false;
};
// The lines of a Windows-1252 text that look like UTF-8 (above) converted, the others kept
// byte for byte; `lines` is how many were converted, `converted` gets them as they were.
std::string Cp1252FromUtf8Lines(std::string_view text, int& lines, std::string& converted);
// The number of UTF-16 units the name takes (what a Joliet name is limited by).
std::size_t Utf16Length(std::string_view utf8);

// A Windows-1252 text as a JSON string literal, quotes included.
std::string JsonString(std::string_view cp1252);

// ASCII and Windows-1252 letters folded to lower case, as Windows compares file names.
std::string FoldCase(std::string_view cp1252);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace authoring

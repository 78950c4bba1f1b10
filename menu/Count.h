// The entry count both menu windows read from their settings ("Anzahl"), and what each of its
// rules makes of the text: which layout it selects, which slots show, which slots the pointer
// tracking looks at and how far a wrapped caption moves up. The main window and the sub-menu
// call these, and so do the author's checks and preview, so that each rule has one place.
#pragma once

#include <optional>
#include <string>

namespace menu {

// Menu slots in each window.
constexpr int kSlots = 6;

// The count number: the count text read as a whole number the way the run-time's `Val` reads
// an integer. Leading blanks are skipped; then one of an optional sign or a hexadecimal prefix
// ("$", "x", "X", "0x", "0X"); then digits up to the first character that is not one. The
// digits read up to there give the value; a minus sign counts only when the digits run to the
// end of the text; no digit gives 0. Reading stops before a digit that would overflow.
int CountNumber(const std::string& text);

// The count text selects a layout only when it is exactly one of these texts.
std::optional<int> ExactCount(const std::string& countText);
// Those texts as an author reads them: "\"1\" to \"6\"".
std::string ExactCountTexts();

// The slots the layout leaves shown: the exact count, else all six.
int ShownSlots(const std::string& countText);

// The slots the pointer tracking looks at, from the first: slot 1 always, the others up to the
// count number.
int TrackedSlots(const std::string& countText);

// How far a caption that wraps moves up: 7 for the exact counts 5 and 6, 9 for every other text.
int WrapShift(const std::string& countText);

}  // namespace menu

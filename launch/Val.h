// The count number: an entry count text read as a whole number the way the run-time's `Val`
// reads an integer. Leading blanks are skipped; then one of an optional sign or a hexadecimal
// prefix ("$", "x", "X", "0x", "0X"); then digits up to the first character that is not one.
// The digits read up to there give the value; a minus sign counts only when the digits run to
// the end of the text; no digit gives 0. Reading stops before a digit that would overflow.
#pragma once

#include <string>

namespace launch {

int CountNumber(const std::string& text);

}  // namespace launch

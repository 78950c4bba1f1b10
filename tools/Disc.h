// The disc an image is made for: its volume label and the media it fits.
#pragma once

#include <cstdint>
#include <string>

namespace authoring {

// The most an ISO 9660 volume label holds: 32 of the characters A-Z, 0-9 and _.
inline constexpr std::size_t kLabelLength = 32;

// A volume label from the CD's title (Windows-1252): letters in upper case, umlauts and ß
// written out (Ä as AE), every other run of characters one _, cut to the label's length.
// Empty when the title holds no letter or digit.
std::string LabelFromTitle(const std::string& title);

// The label an author asks for, in upper case; "" when it has characters a label cannot hold
// or is longer than one.
std::string CheckedLabel(const std::string& label);

// "fits a 650 MB CD", "fits a 700 MB CD (not a 650 MB one)", "fits a 4.7 GB DVD (no CD)" or
// "" for an image too large for all of them.
std::string MediaFit(std::uint64_t bytes);

}  // namespace authoring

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

// The most a Joliet volume name holds: what Windows shows as the disc's name where its
// autorun.inf has no label=.
inline constexpr std::size_t kJolietLabelLength = 16;

// The title as the menu shows it: the header, a blank and the second line where there is one.
std::string MenuTitle(const std::string& header, const std::string& header2);

// The Joliet volume name from the CD's title (Windows-1252), in UTF-8: cut to 16 characters,
// no blank at its end, a character Joliet cannot hold as "_".
std::string JolietLabelFromTitle(const std::string& title);

// The label an author asks for (UTF-8) as Joliet holds it: up to 16 characters, blanks, lower
// case and umlauts; "" when it has a character Joliet cannot hold (* / : ; ? \ or a control
// character) or more than 16. LabelFromTitle gives its ISO 9660 name.
std::string CheckedLabel(const std::string& label);

// "fits a 650 MB CD", "fits a 700 MB CD (not a 650 MB one)", "fits a 4.7 GB DVD (no CD)" or
// "" for an image too large for all of them.
std::string MediaFit(std::uint64_t bytes);

}  // namespace authoring

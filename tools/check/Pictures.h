// Why a picture file that the menu's loader refuses is refused, told from its first bytes, so
// that the author learns the cause and the cure rather than a decoder's error number.
#pragma once

#include <string>
#include <string_view>

namespace authoring {

// What the bytes are when that explains a refusal ("a PNG picture", "a CMYK JPEG", "a
// progressive JPEG", "an arithmetic-coded JPEG", ...), or empty when they look like an ordinary
// JPEG (then the file is damaged).
std::string PictureKind(std::string_view bytes);

inline constexpr char kPictureCure[] = "save it as an RGB baseline JPEG";

}  // namespace authoring

// The close zone both menu windows have: the caption the pictures draw for it (screen readers
// read it as its name) and the help line pointing at it shows.
#pragma once

namespace menu {

inline constexpr const char* kCloseCaption = "Beenden";
inline constexpr const char* kHelpClose = "Installationen beenden";

}  // namespace menu

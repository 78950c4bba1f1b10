// The menu's windows drawn as the menu shows them on a CD, for `cdstart preview` and
// `cdstart report`: the real window classes on the real GUI back-end and its fonts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace authoring {

struct PreviewRequest {
  std::string ini = "start.ini";
  std::string hover;  // "" (the pointer rests outside every zone), "1" to "6", "demo", ...
  bool subMenu = false;
  bool debug = false;
};

struct PreviewPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::vector<std::string> boxes;  // the message boxes the menu showed on the way
  std::string error;               // why nothing was drawn (Windows-1252)
};

// Needs a display (platform::EnsureDisplay) and the current folder at `root`, where autorun
// starts the menu. May be called again for another state.
PreviewPicture DrawPreview(const std::filesystem::path& root, const PreviewRequest& request);

// "png" or "jpeg" by the file name's extension, else empty.
std::string PictureFormatOf(const std::string& path);

}  // namespace authoring

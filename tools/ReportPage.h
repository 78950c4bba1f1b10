// The sign-off page of `cdstart report`: one self-contained HTML file (its pictures inside it,
// no script, nothing fetched) with every preview state of the menu, each entry's folder,
// target, parameters and verdict, the findings, and the CD's files with their sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/check/Report.h"

namespace authoring {

struct PageState {
  std::string title;  // "main window", "entry 2 hovered", ... (English)
  std::string png;    // the picture's file, or empty
  int width = 0, height = 0;
  std::string error;  // why there is no picture (Windows-1252)
  std::vector<std::string> boxes;  // message boxes the menu showed on the way (Windows-1252)
};

struct PageFile {
  std::string path;  // below the root, "/" between folders (Windows-1252)
  std::uintmax_t size = 0;
};

struct PageContent {
  std::string cd;  // the CD folder as given (UTF-8)
  CheckReport report;
  std::vector<PageState> states;
  std::vector<PageFile> files;
};

std::string ReportPage(const PageContent& content);

std::string Base64(const std::string& bytes);
// Windows-1252 text made safe for HTML, in UTF-8.
std::string HtmlText(const std::string& cp1252);
// A text of the tool's own (the CD folder's name, in any characters) made safe for HTML.
std::string HtmlUtf8(const std::string& utf8);

}  // namespace authoring

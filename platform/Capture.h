// Pictures of the program's own windows, for the CD author's preview: a form drawn by the GUI
// back-end exactly as its window shows it.
#pragma once

#include <string>
#include <vector>

#include "platform/Vcl.h"

namespace platform {

// The form's client area as its window shows it, drawn by the back-end's own canvas whether
// or not the window is on the screen, shown or covered: width * height * 3 bytes of RGB, rows
// top to bottom. False when the back-end cannot draw it.
bool CaptureWindow(vcl::TForm& form, int& width, int& height, std::vector<unsigned char>& rgb);

}  // namespace platform

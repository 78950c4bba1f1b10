// Pictures of the program's own windows, for the CD author's preview: a form drawn by the GUI
// back-end exactly as its window shows it, and a display to draw on when the machine has none.
#pragma once

#include <string>
#include <vector>

#include "platform/Vcl.h"

namespace platform {

// Makes sure that windows can be drawn. On X11 with no DISPLAY set it starts a private X
// server (Xvfb, 1024 x 768 x 24, no network) and points DISPLAY at it; the server lives until
// the program ends. Windows always has a display. False, with `error` set, when there is none.
// Call before anything opens the window system.
bool EnsureDisplay(std::string& error);

// The form's client area as its window shows it, drawn by the back-end's own canvas whether
// or not the window is on the screen, shown or covered: width * height * 3 bytes of RGB, rows
// top to bottom. False when the back-end cannot draw it.
bool CaptureWindow(vcl::TForm& form, int& width, int& height, std::vector<unsigned char>& rgb);

}  // namespace platform

// A display for the preview to draw its windows on when the machine has none.
#pragma once

#include <string>

namespace authoring {

// Makes sure that windows can be drawn. On X11 with no DISPLAY set it starts a private X
// server (Xvfb, 1024 x 768 x 24, no network) and points DISPLAY at it; the server lives until
// the program ends. Windows always has a display. False, with `error` set, when there is none.
// Call before anything opens the window system.
bool EnsureDisplay(std::string& error);

}  // namespace authoring

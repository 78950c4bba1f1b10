// The menu's windows as start-up makes them, for the program, the author's preview and the
// tests of the window classes alike.
#pragma once

namespace app {

// Initialises the framework (before the first message box, which carries the program's title),
// warns when the start-up file is missing, creates the main window, the information dialog and
// the sub-menu in this order, and gives the two menu windows their heights for normal or debug
// mode.
void CreateWindows(bool debug);
// Releases the three windows, the last made first.
void ReleaseWindows();

}  // namespace app

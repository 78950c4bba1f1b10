#pragma once

namespace app {

// The start-up sequence; returns the exit code.
int Start(int argc, char** argv);

// The heights of the main window and the sub-menu, normal and in debug mode.
struct WindowHeights {
  int Main;
  int Viewer;
};
WindowHeights HeightsFor(bool debugMode);

}  // namespace app

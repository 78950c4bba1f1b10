// The program's entry: warn about a missing start-up configuration file, create the three
// windows in their fixed order, size the menu windows for normal or debug mode and run the
// event loop until the main window is closed.
#include "app/Startup.h"

int main(int argc, char** argv) { return app::Start(argc, argv); }

#pragma once

namespace app {

// The start-up sequence; returns the exit code.
int Start(int argc, char** argv);

}  // namespace app

// Where the source tree and the test fixtures lie, as the build folder was configured. They are
// written into one generated source of the build folder rather than onto the command line of
// every test source, so that a clone in another folder compiles the same objects and takes
// them from the compiler cache.
#pragma once

namespace testsupport {

extern const char* const kSourceDir;
extern const char* const kFixturesDir;

}  // namespace testsupport

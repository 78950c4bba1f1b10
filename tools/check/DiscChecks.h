// The checks of the disc as the systems meet it before and around the menu: the menu programs
// at the root, the autorun files of Windows and of Linux desktops, other start-up files, and
// the files that a click on an entry hands to the shell.
#pragma once

#include <string>

#include "tools/check/Run.h"

namespace authoring {

// `program` is the menu program's name without extension ("start": start.exe on Windows,
// start on Linux); `startupFile` the start-up file it reads, as the disc spells it.
void CheckDisc(CheckRun& run, const std::string& program, const std::string& startupFile);

// Every target of the entries tracked so far that lies on the CD: an empty file, or a program
// file that is no Windows program, fails or shows nothing. Updates the entries' verdicts.
void CheckReachedFiles(CheckRun& run);

// Every file and folder as the disc will hold it: names Windows cannot open (errors), links
// that lead out of the CD and what else a disc cannot hold (errors), and what the disc image
// leaves out (notes).
void CheckDiscFiles(CheckRun& run);

}  // namespace authoring

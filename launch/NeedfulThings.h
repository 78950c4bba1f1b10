// The launch services both menu windows share: turning a configured entry into a working
// folder, a target and a parameter text; deciding whether a target may be opened; opening it
// through the shell; and the German texts of the shell's error codes.
//
// All texts are Windows-1252 byte strings; every character test compares single bytes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace launch {

// --- text functions -----------------------------------------------------------------------------
// The text from its first character that is not a separator (".", "/", ":" or "\") to its end.
// Separators further in stay; a text of separators only gives the empty text.
std::string StripLeadingSeparators(const std::string& text);
// The text before its first blank (only character 32 counts); the whole text when it has none.
std::string ExtractCommand(const std::string& text);
// Everything after the first blank, untrimmed; empty when there is no blank.
std::string ExtractParameters(const std::string& text);

// --- composition rules --------------------------------------------------------------------------
// What a launch needs. WorkingFolder is empty or ends with a backslash; nothing is normalised.
struct LaunchPlan {
  std::string WorkingFolder;
  std::string Target;
  std::string Parameters;

  bool operator==(const LaunchPlan&) const = default;
};

// Main window: Datei is a file name, optionally followed by one blank and parameters; a
// non-empty Pfad names a folder below the program folder (which ends with a backslash).
LaunchPlan MainWindowRule(const std::string& programFolder, const std::string& pfad,
                          const std::string& datei);
// Sub-menu: Datei is taken whole (blanks belong to the name) below the sub-menu's folder; there
// are never parameters. An empty Pfad leaves Datei unchanged, the sub-menu folder unapplied.
LaunchPlan SubMenuRule(const std::string& programFolder, const std::string& subMenuFolder,
                       const std::string& pfad, const std::string& datei);

// The folders below the program folder that may hold the sub-menu's "viewer.ini", in the order
// the main window looks for it, and the first of them that holds it by `isFile` (asked for
// "Viewer\viewer.ini", below the program folder); nothing when none does.
inline constexpr std::array<const char*, 2> kSubMenuFolders = {"Viewer", "Zusatzsoftware"};
std::optional<std::string> FindSubMenuFolder(
    const std::function<bool(const std::string& belowProgramFolder)>& isFile);

// --- target check and launch --------------------------------------------------------------------
// From the last full stop to the end, as written, unless a backslash or colon follows that full
// stop; otherwise empty. "index.HTM" gives ".HTM", "readme." gives ".".
std::string TargetExtension(const std::string& target);
// True when the first place where the target, with A-Z lowered, reads "http" also reads "http"
// in the target as written.
bool IsWebAddress(const std::string& target);

// Whether the target may be handed to the shell: web pages and web addresses at once, else an
// existing file that is a program (".exe") or has an association. When it answers false, the
// user has been told why in exactly one message box.
bool CheckTarget(const std::string& target);
// Opens the target with the busy cursor showing, after a pause of two seconds in which the whole
// program stands still; a shell failure is reported in a message box before the cursor returns.
void LaunchTarget(const std::string& target, const std::string& parameters,
                  const std::string& workingFolder, int showCommand);
// The German text for a shell error code.
std::string ShellErrorText(int code);

// --- version ------------------------------------------------------------------------------------
// "v" + the program's product version as four dotted numbers; empty when it carries none.
std::string GetVersionText();

}  // namespace launch

// System services the logic uses besides windows: the command line and the program's own
// file, files, the shell, the pause, the version resource and the facts of the information
// dialog. The system library holds one implementation, POSIX on Linux and Win32 on Windows,
// under whichever GUI library a program links; tests answer in its place through the hooks of
// platform/SystemHooks.h (the headless back-end sets them).
//
// Paths are written as on Windows ("\" between folders), in Windows-1252. On Linux the file
// layer maps "\" to "/" and, where the exact name is missing, matches each path component
// without regard to letter case, as Windows would, and by its UTF-8 name, as Linux spells it;
// `NativePath` gives the path it found (or would use). The paths the system gives
// (`ParamStr(0)`, `CurrentFolder`) come in Windows-1252 where the name has that form, else in
// the system's own bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// --- command line and the program's own file -------------------------------------------------
// Called once from main() with the program's arguments.
void SetCommandLine(int argc, char** argv);
// Index 0: full path of the running executable, in Windows syntax; index 1 and on: the
// arguments after the system's usual splitting; an empty string past the last one.
std::string ParamStr(int index);
int ParamCount();

// --- locale ----------------------------------------------------------------------------------
// Takes the user's locale from the environment at start-up, so that the texts the system gives
// (its descriptions of failures) are in the user's language, as Windows' are without asking;
// numbers keep the C locale's form. Nothing to do on Windows.
void TakeUserLocale();
// A text of the system in the locale's character set, as Windows-1252 (a character it cannot
// hold becomes "?"). Unchanged on Windows.
std::string AnsiFromSystem(std::string_view text);
// A text of the program as the terminal's locale expects it, and the programs the menu starts
// their arguments: UTF-8 in a UTF-8 locale and in the plain C locale, the locale's own character
// set otherwise. Unchanged on Windows, whose programs speak the ANSI code page.
std::string TerminalText(std::string_view cp1252);
// Writes a UTF-8 text to `stream` (stdout or stderr) when that is a console window, in the
// console's own characters (Windows: as UTF-16, whatever its code page), and returns true;
// false, writing nothing, when the stream goes to a file or a pipe, or on Linux, whose
// terminals take the bytes as they are.
bool WriteToConsole(std::FILE* stream, std::string_view utf8);

// --- files ------------------------------------------------------------------------------------
// The author's tool names files in UTF-8 on every system (its command line and
// std::filesystem give them so). Called once at its start, it has the file functions below
// reach Windows in UTF-16 for any name: a part of a path between separators that is UTF-8
// beyond ASCII is taken as UTF-8, any other (a name of the CD's files in Windows-1252, as its
// INI files spell them) in the ANSI code page as before; ParamStr(0) and CurrentFolder then
// answer in UTF-8. The menu never calls it. Nothing changes on Linux, whose names are bytes.
void NameFilesInUtf8();
// True when a file (not a folder) exists at the path.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// The path as the file system has it: on Linux "\" becomes "/" and each component is looked
// up without regard to case, then by its UTF-8 name, where the exact name is missing.
// Unchanged on Windows.
std::string NativePath(const std::string& path);
// The path as the disc writes it: the part below the root of the disc or file system it lies
// on, without its drive ("E:\") or network share ("\\server\share\") on Windows and without the
// mount point on Linux (the deepest existing folder of the path decides the file system). A
// relative path comes back unchanged.
std::string PathBelowRoot(const std::string& path);

enum class ReadStatus { Ok, Missing, Unreadable };
// Reads a whole file. A folder, a missing file and an unreadable file are not Ok.
ReadStatus ReadWholeFile(const std::string& path, std::string& bytes);
// Reads a file from its start, handing its bytes to `take` a piece (of up to 64 KiB) at a time
// until the file ends or `take` returns false. Refuses what ReadWholeFile refuses; a failure
// after some pieces is Unreadable.
ReadStatus ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& take);
// The system's description of the last failed open of `path` (for the picture loader's
// "kann nicht geöffnet werden" message).
std::string OpenErrorText(const std::string& path);
// The current working folder, with its trailing separator, in Windows syntax.
std::string CurrentFolder();

// --- shell and pause --------------------------------------------------------------------------
// True when the extension (with its full stop, as written) has a registered association;
// the empty extension always succeeds.
bool AssociationExists(const std::string& extension);
// Opens a document or web address with its associated program or starts a program, with the
// parameter text and working folder given; no owner window, the default verb. Returns the
// shell's result: above 32 on success, else an error code (2 missing file, 3 missing folder,
// 5 no access, 11 not a program that runs here, 31 no association).
int ShellOpen(const std::string& file, const std::string& parameters,
                 const std::string& directory, int showCommand);
// Blocks the program's thread for the given milliseconds.
void Sleep(unsigned milliseconds);
// Milliseconds since system start, as an unsigned 32-bit count.
std::uint32_t GetTickCount();

// --- work beside the program's thread ---------------------------------------------------------
// A job run on a thread of its own while the program goes on: the start-up's picture decoding
// and font set-up, each of which waits for the other otherwise. Where the system gives no
// thread the job has run when the constructor returns. Until Wait has returned, what the job
// writes is the job's alone; Wait returns once it has run, and the destructor waits too.
class AsideJob {
 public:
  // Runs job(context).
  AsideJob(void (*job)(void*), void* context);
  AsideJob(const AsideJob&) = delete;
  AsideJob& operator=(const AsideJob&) = delete;
  ~AsideJob() { Wait(); }
  void Wait();

 private:
  void Run() { job_(context_); }
  void (*job_)(void*);
  void* context_;
  std::uintptr_t thread_ = 0;  // the system's handle of the thread; 0 when none runs
  friend struct AsideStart;
};

// --- version resource ---------------------------------------------------------------------------
struct ProductVersion {
  std::uint32_t MS = 0;  // high 16 bits: major, low 16 bits: minor
  std::uint32_t LS = 0;  // high 16 bits: release, low 16 bits: build
};
// The product version of the running executable; nothing when it carries none.
std::optional<ProductVersion> GetProductVersion();

}  // namespace platform

// The system queries behind the "Information" dialog: the facts of its rows, the local time in
// the user's long time format, and the raw answers from which sysinfo/ derives the
// operating-system description and the administrator test.
//
// The platform layer only reports what the system says; every rule that turns those answers
// into the texts shown (rounding, tables, edition words, the group test) lives in sysinfo/.
// Strings are Windows-1252, as everywhere; the POSIX layer converts what the system gives in
// UTF-8 (locale texts, os-release, names), keeping bytes that are not valid UTF-8 as they are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// --- facts of the dialog's rows ----------------------------------------------------------------

struct TimeOfDay {
  int Hour = 0;  // 0 to 23
  int Minute = 0;
  int Second = 0;
};

struct SystemFacts {
  // Physical memory in bytes, total and available to programs, in 64 bits: GlobalMemoryStatusEx
  // on Windows (the 32-bit GlobalMemoryStatus stops at 4 GB, or 2 GB for a 32-bit program);
  // MemTotal and MemAvailable of /proc/meminfo on Linux.
  std::uint64_t TotalPhys = 0;
  std::uint64_t AvailPhys = 0;
  // GetWindowsDirectoryA and GetSystemDirectoryA. On POSIX: "/", where the operating system is
  // installed, and the folder of the C library the program runs on (on Debian
  // "/usr/lib/x86_64-linux-gnu"), the counterpart of the folder that holds kernel32.dll.
  // Empty when the query fails.
  std::string WindowsDirectory;
  std::string SystemDirectory;
  // GetSystemInfo: dwNumberOfProcessors and dwProcessorType. On POSIX: the processors online,
  // and the type Windows reports for the machine (8664 on x86-64, 386/486/586 on 32-bit x86,
  // 0 on any other processor).
  std::uint32_t NumberOfProcessors = 0;
  std::uint32_t ProcessorType = 0;
  TimeOfDay Time;               // the local time of the query
  std::string Date;             // the local date of the query in the user's short date format
  std::uint32_t TickCount = 0;  // GetTickCount at the query
  // The primary display, from vcl::Screen: filled by the caller, not by GatherSystemFacts.
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int BitsPerPixel = 0;
  // GetUserNameA and GetComputerNameA (POSIX: the effective user's login name and the host
  // name). Empty when the query fails.
  std::string UserName;
  std::string ComputerName;
  // Derived by sysinfo/ from QueryOsVersion and QueryAdministrator: filled by the caller.
  std::string OSDescription;
  bool Administrator = false;
};

// Asks the system for every field above except those the caller fills.
SystemFacts GatherSystemFacts();

// The local time now.
TimeOfDay LocalTimeOfDay();
// A time of day in the user's long time format (Windows: the locale's time format; POSIX: the
// LC_TIME locale's T_FMT), e.g. "14:05:09" or "02:05:09 PM".
std::string FormatLongTime(const TimeOfDay& time);

// --- the operating-system version --------------------------------------------------------------

// The fields of OSVERSIONINFOEXA that the description reads.
struct OsVersionRecord {
  std::uint32_t MajorVersion = 0;
  std::uint32_t MinorVersion = 0;
  std::uint32_t BuildNumber = 0;
  std::uint32_t PlatformId = 0;
  std::string CSDVersion;        // szCSDVersion up to its first zero byte (at most 128 bytes)
  std::uint16_t SuiteMask = 0;   // meaningful only after the extended request
  std::uint8_t ProductType = 0;  // meaningful only after the extended request
};

// RegQueryValueExA of "ProductType" below
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\ProductOptions, opened with
// KEY_QUERY_VALUE: the buffer is zeroed before the read, the length goes in as 80.
struct ProductTypeRead {
  bool KeyOpened = false;
  bool ReadOk = false;            // RegQueryValueExA returned ERROR_SUCCESS
  std::uint32_t Length = 0;       // the length it reported back
  std::array<char, 80> Buffer{};  // the buffer as the read left it
};

// What Windows answers to the version questions.
struct OsQueries {
  bool ExtendedOk = false;  // GetVersionExA on a zeroed record with dwOSVersionInfoSize 156
  bool BasicOk = false;     // the same record with 148, asked only when the first one failed
  OsVersionRecord Version;  // the record after the request that succeeded
  ProductTypeRead ProductType;
  // HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Hotfix\Q246009 opens with
  // KEY_QUERY_VALUE (closed again at once).
  bool HotfixQ246009 = false;
};

// What a POSIX system answers instead.
struct PosixRelease {
  std::string OsRelease;      // the text of /etc/os-release (or /usr/lib/os-release), or empty
  std::string KernelName;     // uname: sysname, e.g. "Linux"
  std::string KernelRelease;  // uname: release, e.g. "6.1.0-18-amd64"
};

using OsVersionAnswer = std::variant<OsQueries, PosixRelease>;
OsVersionAnswer QueryOsVersion();

// --- the administrator test ---------------------------------------------------------------------

// A security identifier as a value: S-<Revision>-<authority>-<sub-authorities...>.
struct Sid {
  std::uint8_t Revision = 1;
  std::array<std::uint8_t, 6> IdentifierAuthority{};
  std::vector<std::uint32_t> SubAuthority;

  bool operator==(const Sid&) const = default;
};

// The step at which reading the process token's groups failed.
enum class TokenFailure {
  None,
  OpenToken,       // OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY)
  AllocateBuffer,  // no memory for the length the first GetTokenInformation reported
  QueryGroups,     // the second GetTokenInformation(TokenGroups) into the buffer
};

// The groups of the running process's access token, in the token's order, whatever their
// attributes. The token handle and the buffer are released before the answer returns.
struct TokenGroups {
  TokenFailure Failure = TokenFailure::None;
  std::vector<Sid> Groups;
};

// The POSIX counterpart: the effective user and the names of the process's groups (effective
// group and supplementary groups; a group without a name is left out).
struct PosixIdentity {
  std::uint32_t EffectiveUid = 0;
  std::vector<std::string> GroupNames;
};

using AdministratorAnswer = std::variant<TokenGroups, PosixIdentity>;
AdministratorAnswer QueryAdministrator();

}  // namespace platform

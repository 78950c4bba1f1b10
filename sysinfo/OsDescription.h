// The rules behind the dialog's "Betriebssystem" and "Administrator" rows, over the answers the
// platform layer gives (platform/SysInfo.h): no system call happens here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysInfo.h"

namespace sysinfo {

// Platform ids and product types of the version record, and the suite bits the rules test, with
// the values Windows gives them (tests/win32 compares them with its headers).
constexpr std::uint32_t kPlatformWin32s = 0;
constexpr std::uint32_t kPlatformWindows9x = 1;
constexpr std::uint32_t kPlatformNt = 2;
constexpr std::uint8_t kProductWorkstation = 1;
constexpr std::uint8_t kProductDomainController = 2;
constexpr std::uint8_t kProductServer = 3;
constexpr std::uint16_t kSuiteEnterprise = 0x0002;
constexpr std::uint16_t kSuiteDatacenter = 0x0080;
constexpr std::uint16_t kSuitePersonal = 0x0200;
constexpr std::uint16_t kSuiteBlade = 0x0400;
constexpr std::uint16_t kSuiteHomeServer = 0x8000;

// Equality without regard to letter case, as lstrcmpiA answers it for the texts compared
// here (registry product types and service-pack names).
bool EqualsIgnoreCase(const std::string& a, const std::string& b);

// The one-line description of a Windows version: name, edition, service pack and build, or
// "Fehler bei der Ermittlung der Windows-Version" when neither version request succeeded.
std::string DescribeWindows(const platform::OsQueries& answers);

// The value of a key in an os-release text, unquoted; empty when the key is missing.
std::string OsReleaseValue(const std::string& osRelease, const std::string& key);
// The description of a POSIX system: the distribution's name and version, then the kernel
// release, e.g. "Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64".
std::string DescribePosix(const platform::PosixRelease& answers);

std::string DescribeOs(const platform::OsVersionAnswer& answer);

// S-1-5-32-544, the built-in Administrators group.
platform::Sid AdministratorsSid();
// True when one of the groups is the Administrators group, whatever its attributes (a group
// held only for deny checks counts too).
bool HasAdministratorsGroup(const std::vector<platform::Sid>& groups);
// False whenever reading the token failed at any step.
bool IsTokenAdministrator(const platform::TokenGroups& token);
// The effective user is root, or one of the groups is the distribution's administrators'
// group ("sudo" on Debian, "wheel" on Fedora and Arch, "admin" on older Ubuntu).
bool IsPosixAdministrator(const platform::PosixIdentity& identity);

bool IsAdministratorFrom(const platform::AdministratorAnswer& answer);

}  // namespace sysinfo

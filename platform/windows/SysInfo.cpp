// The facts of the information dialog as Windows reports them.
#include "platform/SysInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/System.h"
#include "platform/windows/Win32.h"

namespace platform {
namespace {

// A folder query into a buffer of 261 bytes; empty when it fails or the folder does not fit.
template <class Query>
std::string FolderOf(Query query) {
  char buffer[261] = {};
  const UINT n = query(buffer, 261);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// A name query into a buffer of 256 bytes with 255 as the size; empty when it fails.
template <class Query>
std::string NameOf(Query query) {
  char buffer[256] = {};
  DWORD size = 255;
  return query(buffer, &size) ? std::string(buffer) : std::string();
}

SYSTEMTIME AsSystemTime(const TimeOfDay& time) {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  st.wHour = static_cast<WORD>(time.Hour);
  st.wMinute = static_cast<WORD>(time.Minute);
  st.wSecond = static_cast<WORD>(time.Second);
  st.wMilliseconds = 0;
  return st;
}

std::string ShortDate(const SYSTEMTIME& st) {
  char buffer[128] = {};
  const int n = ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer,
                                 sizeof buffer);
  return n > 0 ? std::string(buffer) : std::string();
}

// A key below HKEY_LOCAL_MACHINE opened for querying values; null when it does not open.
win32::UniqueKey OpenMachineKey(const char* path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return win32::UniqueKey();
  return win32::UniqueKey(key);
}

ProductTypeRead ReadProductType() {
  ProductTypeRead read;
  win32::UniqueKey key = OpenMachineKey("SYSTEM\\CurrentControlSet\\Control\\ProductOptions");
  read.KeyOpened = key != nullptr;
  if (!key) return read;
  DWORD length = static_cast<DWORD>(read.Buffer.size());
  read.ReadOk = ::RegQueryValueExA(key.get(), "ProductType", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(read.Buffer.data()),
                                   &length) == ERROR_SUCCESS;
  read.Length = length;
  return read;
}

bool AskVersion(OSVERSIONINFOEXA& info, DWORD size) {
  info.dwOSVersionInfoSize = size;
  // GetVersionExA is deprecated in favour of the version helpers, but the description is
  // built from exactly what it reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != FALSE;
#pragma GCC diagnostic pop
}

Sid SidOf(PSID sid) {
  Sid value;
  value.Revision = static_cast<const SID*>(sid)->Revision;
  const SID_IDENTIFIER_AUTHORITY* authority = ::GetSidIdentifierAuthority(sid);
  std::copy(std::begin(authority->Value), std::end(authority->Value), value.IdentifierAuthority.begin());
  const UCHAR count = *::GetSidSubAuthorityCount(sid);
  for (UCHAR i = 0; i < count; ++i) value.SubAuthority.push_back(*::GetSidSubAuthority(sid, i));
  return value;
}

}  // namespace

TimeOfDay LocalTimeOfDay() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return {st.wHour, st.wMinute, st.wSecond};
}

std::string FormatLongTime(const TimeOfDay& time) {
  const SYSTEMTIME st = AsSystemTime(time);
  char buffer[128] = {};
  const int n = ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer) : std::string();
}

SystemFacts GatherSystemFacts() {
  SystemFacts facts;
  // GlobalMemoryStatusEx is there from Windows 2000 on.
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (::GlobalMemoryStatusEx(&memory)) {
    facts.TotalPhys = memory.ullTotalPhys;
    facts.AvailPhys = memory.ullAvailPhys;
  }
  facts.WindowsDirectory = FolderOf([](char* b, UINT n) { return ::GetWindowsDirectoryA(b, n); });
  facts.SystemDirectory = FolderOf([](char* b, UINT n) { return ::GetSystemDirectoryA(b, n); });
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  facts.NumberOfProcessors = info.dwNumberOfProcessors;
  facts.ProcessorType = info.dwProcessorType;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  facts.Time = {now.wHour, now.wMinute, now.wSecond};
  facts.Date = ShortDate(now);
  facts.TickCount = GetTickCount();
  facts.UserName = NameOf([](char* b, DWORD* n) { return ::GetUserNameA(b, n); });
  facts.ComputerName = NameOf([](char* b, DWORD* n) { return ::GetComputerNameA(b, n); });
  return facts;
}

OsVersionAnswer QueryOsVersion() {
  OsQueries answers;
  OSVERSIONINFOEXA info{};
  answers.ExtendedOk = AskVersion(info, sizeof(OSVERSIONINFOEXA));
  if (!answers.ExtendedOk) answers.BasicOk = AskVersion(info, sizeof(OSVERSIONINFOA));
  if (answers.ExtendedOk || answers.BasicOk) {
    OsVersionRecord& v = answers.Version;
    v.MajorVersion = info.dwMajorVersion;
    v.MinorVersion = info.dwMinorVersion;
    v.BuildNumber = info.dwBuildNumber;
    v.PlatformId = info.dwPlatformId;
    v.CSDVersion.assign(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
    v.SuiteMask = info.wSuiteMask;
    v.ProductType = info.wProductType;
  }
  answers.ProductType = ReadProductType();
  answers.HotfixQ246009 =
      OpenMachineKey("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009") != nullptr;
  return answers;
}

AdministratorAnswer QueryAdministrator() {
  TokenGroups result;
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
    result.Failure = TokenFailure::OpenToken;
    return result;
  }
  win32::UniqueHandleObject tokenOwner(token);
  DWORD length = 0;
  ::GetTokenInformation(token, ::TokenGroups, nullptr, 0, &length);
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(length);
  } catch (const std::bad_alloc&) {
    result.Failure = TokenFailure::AllocateBuffer;
    return result;
  }
  if (buffer.empty() ||
      !::GetTokenInformation(token, ::TokenGroups, buffer.data(), length, &length)) {
    result.Failure = TokenFailure::QueryGroups;
    return result;
  }
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  // The count is the system's; the entries it names must still lie inside the buffer.
  const std::size_t fits =
      (buffer.size() - offsetof(TOKEN_GROUPS, Groups)) / sizeof(SID_AND_ATTRIBUTES);
  const std::size_t count = std::min<std::size_t>(groups->GroupCount, fits);
  for (std::size_t i = 0; i < count; ++i) {
    PSID sid = groups->Groups[i].Sid;
    if (sid && ::IsValidSid(sid)) result.Groups.push_back(SidOf(sid));
  }
  return result;
}

}  // namespace platform

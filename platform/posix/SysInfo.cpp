// The facts of the information dialog on a POSIX system, answered as truthfully as the
// Windows rows allow (see platform/SysInfo.h for what each Windows query becomes here).
#include "platform/SysInfo.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/Codepage.h"
#include "platform/System.h"

namespace platform {
namespace {

// The first bytes of a file; a system file is small, and a huge or endless one must not hang
// the dialog. Plain system calls: the C++ streams would bring their whole locale machinery
// into the program for this.
std::string ReadHead(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {};
  std::string text(std::size_t{64} * 1024, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

// A figure of /proc/meminfo in bytes ("MemTotal:  24573124 kB"); nothing when it is missing.
std::optional<std::uint64_t> MeminfoBytes(const std::string& meminfo, const char* key) {
  const std::string label = std::string("\n") + key + ":";
  const std::string text = "\n" + meminfo;
  const auto pos = text.find(label);
  if (pos == std::string::npos) return std::nullopt;
  return std::strtoull(text.c_str() + pos + label.size(), nullptr, 10) * 1024;
}

// The folder of the C library this program runs on: the counterpart of the folder that holds
// the system's own libraries on Windows.
std::string LibraryFolder() {
  // The symbol as the dynamic linker resolves it, not a stub of this program's own.
  void* symbol = dlsym(RTLD_DEFAULT, "gethostname");
  Dl_info info{};
  if (!symbol || dladdr(symbol, &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  if (char* real = realpath(info.dli_fname, nullptr)) {
    path = real;
    std::free(real);
  }
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::uint32_t ProcessorTypeOf(const std::string& machine) {
  if (machine == "x86_64") return 8664;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  if (machine == "i586" || machine == "i686") return 586;
  return 0;
}

std::string Machine() {
  utsname u{};
  return uname(&u) == 0 ? u.machine : "";
}

// Times and dates in the user's LC_TIME locale, which the program takes at start-up
// (TakeUserLocale), and in that locale's character set.
std::string Format(const char* format, const std::tm& tm) {
  char buffer[256];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return AnsiFromSystem(std::string_view(buffer, n));
}

const char* LocaleFormat(nl_item item, const char* fallback) {
  const char* format = nl_langinfo(item);
  return format && *format ? format : fallback;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

}  // namespace

TimeOfDay LocalTimeOfDay() {
  const std::tm tm = LocalNow();
  return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormatLongTime(const TimeOfDay& time) {
  // Today's date and zone around the given time, for formats that name the zone.
  std::tm tm = LocalNow();
  tm.tm_hour = time.Hour;
  tm.tm_min = time.Minute;
  tm.tm_sec = time.Second;
  return Format(LocaleFormat(T_FMT, "%H:%M:%S"), tm);
}

SystemFacts GatherSystemFacts() {
  SystemFacts facts;
  // MemAvailable, the kernel's estimate of what can be given to programs without swapping, is
  // what Windows calls available; before Linux 3.14 there is only free memory.
  const std::string meminfo = ReadHead("/proc/meminfo");
  struct sysinfo info {};
  const bool counted = sysinfo(&info) == 0;
  facts.TotalPhys = MeminfoBytes(meminfo, "MemTotal")
                        .value_or(counted ? std::uint64_t{info.totalram} * info.mem_unit : 0);
  facts.AvailPhys = MeminfoBytes(meminfo, "MemAvailable")
                        .value_or(counted ? std::uint64_t{info.freeram} * info.mem_unit : 0);
  facts.WindowsDirectory = "/";
  facts.SystemDirectory = AnsiFromUtf8Lossy(LibraryFolder());
  facts.NumberOfProcessors =
      static_cast<std::uint32_t>(std::max(0L, sysconf(_SC_NPROCESSORS_ONLN)));
  facts.ProcessorType = ProcessorTypeOf(Machine());
  const std::tm now = LocalNow();
  facts.Time = {now.tm_hour, now.tm_min, now.tm_sec};
  facts.Date = Format(LocaleFormat(D_FMT, "%m/%d/%y"), now);
  facts.TickCount = GetTickCount();
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
    facts.UserName = AnsiFromUtf8Lossy(pw->pw_name);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) facts.ComputerName = AnsiFromUtf8Lossy(host);
  return facts;
}

OsVersionAnswer QueryOsVersion() {
  PosixRelease release;
  release.OsRelease = ReadHead("/etc/os-release");
  if (release.OsRelease.empty()) release.OsRelease = ReadHead("/usr/lib/os-release");
  release.OsRelease = AnsiFromUtf8Lossy(release.OsRelease);
  utsname u{};
  if (uname(&u) == 0) {
    release.KernelName = AnsiFromUtf8Lossy(u.sysname);
    release.KernelRelease = AnsiFromUtf8Lossy(u.release);
  }
  return release;
}

AdministratorAnswer QueryAdministrator() {
  PosixIdentity identity;
  identity.EffectiveUid = geteuid();
  std::vector<gid_t> groups{getegid()};
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> supplementary(static_cast<std::size_t>(count));
    const int got = getgroups(count, supplementary.data());
    if (got > 0) groups.insert(groups.end(), supplementary.begin(), supplementary.begin() + got);
  }
  for (gid_t g : groups)
    if (const group* gr = getgrgid(g); gr && gr->gr_name)
      identity.GroupNames.push_back(gr->gr_name);
  return identity;
}

}  // namespace platform

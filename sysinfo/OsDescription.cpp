#include "sysinfo/OsDescription.h"

#include <algorithm>
#include <cstring>

namespace sysinfo {
namespace {

using platform::OsVersionRecord;

// The description's formats print the record's 32-bit fields with "%d", as signed numbers.
std::string D(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char FirstChar(const std::string& s) { return s.empty() ? '\0' : s.front(); }

std::string Windows95Family(const OsVersionRecord& v) {
  if (v.MajorVersion == 4 && v.MinorVersion == 0) {
    const char c = FirstChar(v.CSDVersion);
    return std::string("Microsoft Windows 95 ") + (c == 'C' || c == 'B' ? "OSR2 " : "");
  }
  if (v.MajorVersion == 4 && v.MinorVersion == 10)
    return std::string("Microsoft Windows 98 ") + (FirstChar(v.CSDVersion) == 'A' ? "SE " : "");
  if (v.MajorVersion == 4 && v.MinorVersion == 90) return "Microsoft Windows Millennium Edition";
  return {};
}

std::string NtName(const OsVersionRecord& v) {
  const auto major = v.MajorVersion, minor = v.MinorVersion;
  if (major == 6 && minor == 0) return "Microsoft Vista ";
  if (major == 5 && minor == 2) return "Microsoft Windows Server 2003 family, ";
  if (major == 5 && minor == 1) return "Microsoft Windows XP ";
  if (major == 5 && minor == 0) return "Microsoft Windows 2000 ";
  if (major <= 4) return "Microsoft Windows NT ";
  return {};
}

bool Has(std::uint16_t mask, std::uint16_t bit) { return (mask & bit) != 0; }

std::string ExtendedEdition(const OsVersionRecord& v) {
  const auto major = v.MajorVersion, minor = v.MinorVersion;
  const auto mask = v.SuiteMask;
  std::string edition;
  switch (v.ProductType) {
    case kProductWorkstation:
      if (major == 4) return "Workstation 4.0 ";
      if (Has(mask, kSuitePersonal)) {
        edition = "Home Edition ";
      } else if (major == 6 && minor == 0) {
        edition = "Business od. Ultimate ";
      } else if (major == 5 && minor == 1) {
        edition = "Professional ";
      }
      if (Has(mask, kSuiteHomeServer)) edition += "Windows Home Server ";
      return edition;
    case kProductServer:
      if (major == 5 && minor == 2) {
        if (Has(mask, kSuiteDatacenter)) return "Datacenter Edition ";
        if (Has(mask, kSuiteEnterprise)) return "Enterprise Edition ";
        // The whole mask, not the bit: a blade server with any other suite is "Standard".
        if (mask == kSuiteBlade) return "Web Edition ";
        return "Standard Edition ";
      }
      if (major == 5 && minor == 0) {
        if (Has(mask, kSuiteDatacenter)) return "Datacenter Server ";
        if (Has(mask, kSuiteEnterprise)) return "Advanced Server ";
        return "Server ";
      }
      return Has(mask, kSuiteEnterprise) ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
    default: return {};
  }
}

// The registry's product type as text: empty when the key did not open, the read failed or
// the value did not fit. A value that fills all 80 bytes has no terminator; it is taken as
// the 80 bytes rather than read beyond the buffer.
std::string ProductTypeText(const platform::ProductTypeRead& read) {
  if (!read.KeyOpened || !read.ReadOk || read.Length > read.Buffer.size()) return {};
  const char* begin = read.Buffer.data();
  const char* end = std::find(begin, begin + read.Buffer.size(), '\0');
  return std::string(begin, end);
}

std::string BasicEdition(const platform::ProductTypeRead& read) {
  const std::string type = ProductTypeText(read);
  if (EqualsIgnoreCase(type, "WINNT")) return "Workstation ";
  if (EqualsIgnoreCase(type, "LANMANNT")) return "Server ";
  if (EqualsIgnoreCase(type, "SERVERNT")) return "Advanced Server ";
  return {};
}

std::string BuildSuffix(std::uint32_t buildNumber) {
  return " (Build " + D(buildNumber & 0xFFFF) + ")";
}

// Unquotes an os-release value the way the shell reads it: double quotes allow the escapes
// \" \\ \$ \`, single quotes none; outside quotes a backslash escapes the next character.
std::string Unquote(const std::string& raw) {
  std::string out;
  char quote = '\0';
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (quote == '\'') {
      if (c == '\'') {
        quote = '\0';
      } else {
        out += c;
      }
    } else if (quote == '"') {
      if (c == '"') {
        quote = '\0';
      } else if (c == '\\' && i + 1 < raw.size() && std::strchr("\"\\$`", raw[i + 1])) {
        out += raw[++i];
      } else {
        out += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '\\' && i + 1 < raw.size()) {
      out += raw[++i];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

// lstrcmpiA compares by the user's locale; for the ASCII texts this system compares with,
// that is equality after folding ASCII letters, since no other letter folds onto one of them.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

std::string DescribeWindows(const platform::OsQueries& answers) {
  if (!answers.ExtendedOk && !answers.BasicOk)
    return "Fehler bei der Ermittlung der Windows-Version";
  const OsVersionRecord& v = answers.Version;
  switch (v.PlatformId) {
    case kPlatformWin32s: return "Microsoft Win32s";
    case kPlatformWindows9x: return Windows95Family(v);
    case kPlatformNt: break;
    default: return {};
  }

  std::string text = NtName(v);
  if (answers.ExtendedOk) {
    text += ExtendedEdition(v);
  } else {
    text += BasicEdition(answers.ProductType);
    text += D(v.MajorVersion) + "." + D(v.MinorVersion);
  }

  if (v.MajorVersion == 4 && EqualsIgnoreCase(v.CSDVersion, "Service Pack 6") &&
      answers.HotfixQ246009) {
    return text + "Service Pack 6a" + BuildSuffix(v.BuildNumber);
  }
  return text + v.CSDVersion + BuildSuffix(v.BuildNumber);
}

std::string OsReleaseValue(const std::string& osRelease, const std::string& key) {
  std::string value;
  std::size_t pos = 0;
  while (pos < osRelease.size()) {
    std::size_t end = osRelease.find('\n', pos);
    if (end == std::string::npos) end = osRelease.size();
    const std::string line = Trim(osRelease.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    // The file is read like shell assignments, so a later one wins.
    if (eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size())
      value = Unquote(line.substr(eq + 1));
  }
  return value;
}

std::string DescribePosix(const platform::PosixRelease& answers) {
  std::string name = OsReleaseValue(answers.OsRelease, "PRETTY_NAME");
  if (name.empty()) {
    name = OsReleaseValue(answers.OsRelease, "NAME");
    const std::string version = OsReleaseValue(answers.OsRelease, "VERSION_ID");
    if (!name.empty() && !version.empty()) name += " " + version;
  }
  if (name.empty()) {
    name = answers.KernelName;
    if (!answers.KernelRelease.empty()) name += (name.empty() ? "" : " ") + answers.KernelRelease;
    return name;
  }
  if (!answers.KernelRelease.empty()) name += ", Kernel " + answers.KernelRelease;
  return name;
}

std::string DescribeOs(const platform::OsVersionAnswer& answer) {
  if (const auto* windows = std::get_if<platform::OsQueries>(&answer))
    return DescribeWindows(*windows);
  return DescribePosix(std::get<platform::PosixRelease>(answer));
}

platform::Sid AdministratorsSid() {
  // SECURITY_NT_AUTHORITY, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS.
  return platform::Sid{1, {0, 0, 0, 0, 0, 5}, {32, 544}};
}

bool HasAdministratorsGroup(const std::vector<platform::Sid>& groups) {
  const platform::Sid administrators = AdministratorsSid();
  return std::find(groups.begin(), groups.end(), administrators) != groups.end();
}

bool IsTokenAdministrator(const platform::TokenGroups& token) {
  return token.Failure == platform::TokenFailure::None && HasAdministratorsGroup(token.Groups);
}

bool IsPosixAdministrator(const platform::PosixIdentity& identity) {
  if (identity.EffectiveUid == 0) return true;
  return std::any_of(
      identity.GroupNames.begin(), identity.GroupNames.end(),
      [](const std::string& g) { return g == "sudo" || g == "wheel" || g == "admin"; });
}

bool IsAdministratorFrom(const platform::AdministratorAnswer& answer) {
  if (const auto* token = std::get_if<platform::TokenGroups>(&answer))
    return IsTokenAdministrator(*token);
  return IsPosixAdministrator(std::get<platform::PosixIdentity>(answer));
}

}  // namespace sysinfo

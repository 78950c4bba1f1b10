// The operating-system description and the administrator test, over the answers a system
// gives: every Windows version rule, the registry cases, the POSIX description and the group
// tests.
#include <gtest/gtest.h>

#include <cstring>

#include "sysinfo/OsDescription.h"

using namespace sysinfo;
using platform::OsQueries;

namespace {

constexpr std::uint16_t kOtherSuite = 0x0010;  // a suite bit that no rule tests

// The extended request succeeded.
OsQueries Extended(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::uint8_t type,
                   std::uint16_t suites, const std::string& csd) {
  OsQueries q;
  q.ExtendedOk = true;
  q.Version = {major, minor, build, kPlatformNt, csd, suites, type};
  return q;
}

// Only the short request succeeded; the registry's ProductType reads `productType`.
OsQueries Basic(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                const std::string& csd, const std::string& productType) {
  OsQueries q;
  q.BasicOk = true;
  q.Version = {major, minor, build, kPlatformNt, csd, 0, 0};
  q.ProductType.KeyOpened = true;
  q.ProductType.ReadOk = true;
  q.ProductType.Length = static_cast<std::uint32_t>(productType.size() + 1);
  std::memcpy(q.ProductType.Buffer.data(), productType.data(), productType.size());
  return q;
}

OsQueries Win9x(std::uint32_t minor, const std::string& csd) {
  OsQueries q;
  q.ExtendedOk = true;
  q.Version = {4, minor, 0x04000950, kPlatformWindows9x, csd, 0, 0};
  return q;
}

OsQueries WithHotfix(OsQueries q) {
  q.HotfixQ246009 = true;
  return q;
}

struct Case {
  const char* what;
  OsQueries answers;
  std::string expected;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(DescribeWindows(c.answers), c.expected) << c.what;
}

}  // namespace

TEST(DescribeWindows, NtNamesEditionsAndBuild) {
  const auto WS = kProductWorkstation, SRV = kProductServer, DC = kProductDomainController;
  Check({
      {"XP Professional", Extended(5, 1, 2600, WS, 0, "Service Pack 3"),
       "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
      {"every word brings its own blank, the build format one more",
       Extended(5, 1, 2600, WS, 0, ""), "Microsoft Windows XP Professional  (Build 2600)"},
      {"XP Home", Extended(5, 1, 2600, WS, kSuitePersonal, "Service Pack 2"),
       "Microsoft Windows XP Home Edition Service Pack 2 (Build 2600)"},
      {"Vista workstation", Extended(6, 0, 6002, WS, 0, "Service Pack 2"),
       "Microsoft Vista Business od. Ultimate Service Pack 2 (Build 6002)"},
      {"Home Server after the edition", Extended(5, 2, 3790, WS, kSuiteHomeServer, ""),
       "Microsoft Windows Server 2003 family, Windows Home Server  (Build 3790)"},
      {"Home Server after Home Edition",
       Extended(5, 1, 2600, WS, kSuitePersonal | kSuiteHomeServer, ""),
       "Microsoft Windows XP Home Edition Windows Home Server  (Build 2600)"},
      {"2000 workstation has no edition word", Extended(5, 0, 2195, WS, 0, "Service Pack 4"),
       "Microsoft Windows 2000 Service Pack 4 (Build 2195)"},
      {"NT 4 workstation, suites not looked at",
       Extended(4, 0, 1381, WS, kSuitePersonal | kSuiteHomeServer, "Service Pack 5"),
       "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 1381)"},
      {"no name row for 6.1", Extended(6, 1, 7601, WS, 0, "Service Pack 1"),
       "Service Pack 1 (Build 7601)"},
      {"no name row for 5.3", Extended(5, 3, 1, WS, 0, "x"), "x (Build 1)"},
      {"2003 Datacenter before Enterprise",
       Extended(5, 2, 3790, SRV, kSuiteDatacenter | kSuiteEnterprise, "Service Pack 2"),
       "Microsoft Windows Server 2003 family, Datacenter Edition Service Pack 2 (Build 3790)"},
      {"2003 Enterprise", Extended(5, 2, 3790, SRV, kSuiteEnterprise, ""),
       "Microsoft Windows Server 2003 family, Enterprise Edition  (Build 3790)"},
      {"2003 Web: the mask is exactly the blade bit",
       Extended(5, 2, 3790, SRV, kSuiteBlade, ""),
       "Microsoft Windows Server 2003 family, Web Edition  (Build 3790)"},
      {"2003 blade with another suite is Standard",
       Extended(5, 2, 3790, SRV, kSuiteBlade | kOtherSuite, ""),
       "Microsoft Windows Server 2003 family, Standard Edition  (Build 3790)"},
      {"2003 Standard", Extended(5, 2, 3790, SRV, 0, ""),
       "Microsoft Windows Server 2003 family, Standard Edition  (Build 3790)"},
      {"2000 Datacenter Server", Extended(5, 0, 2195, SRV, kSuiteDatacenter, ""),
       "Microsoft Windows 2000 Datacenter Server  (Build 2195)"},
      {"2000 Advanced Server", Extended(5, 0, 2195, SRV, kSuiteEnterprise, ""),
       "Microsoft Windows 2000 Advanced Server  (Build 2195)"},
      {"2000 Server", Extended(5, 0, 2195, SRV, kSuiteBlade, ""),
       "Microsoft Windows 2000 Server  (Build 2195)"},
      {"2000 domain controller: no edition word", Extended(5, 0, 2195, DC, 0, "Service Pack 4"),
       "Microsoft Windows 2000 Service Pack 4 (Build 2195)"},
      {"2003 domain controller: no edition word",
       Extended(5, 2, 3790, DC, kSuiteEnterprise, ""),
       "Microsoft Windows Server 2003 family,  (Build 3790)"},
      {"Vista server falls to the NT 4 words", Extended(6, 0, 6001, SRV, 0, "Service Pack 1"),
       "Microsoft Vista Server 4.0 Service Pack 1 (Build 6001)"},
      {"Vista enterprise server", Extended(6, 0, 6001, SRV, kSuiteEnterprise, "Service Pack 1"),
       "Microsoft Vista Server 4.0, Enterprise Edition Service Pack 1 (Build 6001)"},
      {"NT 4 server", Extended(4, 0, 1381, SRV, 0, "Service Pack 4"),
       "Microsoft Windows NT Server 4.0 Service Pack 4 (Build 1381)"},
      {"unknown product type", Extended(5, 1, 2600, 7, kSuitePersonal, ""),
       "Microsoft Windows XP  (Build 2600)"},
      {"only the low 16 bits of the build", Extended(5, 1, 0x0A280A28, WS, 0, "Service Pack 3"),
       "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
  });
}

TEST(DescribeWindows, ServicePack6aNeedsMajor4AndTheHotfixKey) {
  const auto WS = kProductWorkstation;
  Check({
      {"key present, any case", WithHotfix(Extended(4, 0, 1381, WS, 0, "service pack 6")),
       "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
      {"key missing: as reported", Extended(4, 0, 1381, WS, 0, "service pack 6"),
       "Microsoft Windows NT Workstation 4.0 service pack 6 (Build 1381)"},
      {"another service pack", WithHotfix(Extended(4, 0, 1381, WS, 0, "Service Pack 5")),
       "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 1381)"},
      {"the whole text must match", WithHotfix(Extended(4, 0, 1381, WS, 0, "Service Pack 6 ")),
       "Microsoft Windows NT Workstation 4.0 Service Pack 6  (Build 1381)"},
      {"not on major 5", WithHotfix(Extended(5, 0, 2195, WS, 0, "Service Pack 6")),
       "Microsoft Windows 2000 Service Pack 6 (Build 2195)"},
      {"also in the basic case", WithHotfix(Basic(4, 0, 1381, "SERVICE PACK 6", "WINNT")),
       "Microsoft Windows NT Workstation 4.0Service Pack 6a (Build 1381)"},
  });
}

TEST(DescribeWindows, BasicCaseTakesTheEditionFromTheRegistry) {
  OsQueries notOpened = Basic(4, 0, 1381, "Service Pack 5", "WINNT");
  notOpened.ProductType.KeyOpened = false;
  OsQueries readFailed = Basic(4, 0, 1381, "Service Pack 5", "WINNT");
  readFailed.ProductType.ReadOk = false;
  OsQueries tooLong = Basic(4, 0, 1381, "Service Pack 5", "WINNT");
  tooLong.ProductType.Length = 81;
  OsQueries full = Basic(4, 0, 1381, "Service Pack 5", "");
  full.ProductType.Buffer.fill('W');
  full.ProductType.Length = 80;
  OsQueries bothOk = Basic(5, 1, 2600, "", "WINNT");
  bothOk.ExtendedOk = true;
  bothOk.Version.ProductType = kProductServer;

  Check({
      {"WINNT in mixed case", Basic(4, 0, 1381, "Service Pack 5", "WinNt"),
       "Microsoft Windows NT Workstation 4.0Service Pack 5 (Build 1381)"},
      {"LANMANNT", Basic(4, 0, 1381, "Service Pack 5", "lanmannt"),
       "Microsoft Windows NT Server 4.0Service Pack 5 (Build 1381)"},
      {"SERVERNT", Basic(4, 0, 1381, "", "ServerNT"),
       "Microsoft Windows NT Advanced Server 4.0 (Build 1381)"},
      {"another text", Basic(4, 0, 1381, "Service Pack 5", "WINNTX"),
       "Microsoft Windows NT 4.0Service Pack 5 (Build 1381)"},
      {"2000 in the basic case", Basic(5, 0, 2195, "Service Pack 1", "WINNT"),
       "Microsoft Windows 2000 Workstation 5.0Service Pack 1 (Build 2195)"},
      {"unnamed version keeps the numbers", Basic(10, 0, 19045, "", "WINNT"),
       "Workstation 10.0 (Build 19045)"},
      {"key missing", notOpened, "Microsoft Windows NT 4.0Service Pack 5 (Build 1381)"},
      {"read failed", readFailed, "Microsoft Windows NT 4.0Service Pack 5 (Build 1381)"},
      {"value longer than 80 bytes", tooLong,
       "Microsoft Windows NT 4.0Service Pack 5 (Build 1381)"},
      {"80 bytes without terminator", full, "Microsoft Windows NT 4.0Service Pack 5 (Build 1381)"},
      {"extended wins: the registry is not read", bothOk,
       "Microsoft Windows XP Server 4.0  (Build 2600)"},
  });
}

TEST(DescribeWindows, PlatformsAndTheWindows95Family) {
  OsQueries failed;
  OsQueries win32s = Win9x(0, "");
  win32s.Version.PlatformId = kPlatformWin32s;
  OsQueries unknown = Extended(5, 1, 2600, kProductWorkstation, 0, "Service Pack 3");
  unknown.Version.PlatformId = 3;
  OsQueries basic95 = Win9x(0, "C");
  basic95.ExtendedOk = false;
  basic95.BasicOk = true;

  Check({
      {"both requests failed", failed, "Fehler bei der Ermittlung der Windows-Version"},
      {"Win32s", win32s, "Microsoft Win32s"},
      {"unknown platform", unknown, ""},
      {"95", Win9x(0, ""), "Microsoft Windows 95 "},
      {"95 OSR2 by C", Win9x(0, "C"), "Microsoft Windows 95 OSR2 "},
      {"95 OSR2 by B", Win9x(0, "B"), "Microsoft Windows 95 OSR2 "},
      {"only the first character counts", Win9x(0, " C"), "Microsoft Windows 95 "},
      {"lower case is no OSR2", Win9x(0, "c"), "Microsoft Windows 95 "},
      {"basic request", basic95, "Microsoft Windows 95 OSR2 "},
      {"98", Win9x(10, " A "), "Microsoft Windows 98 "},
      {"98 SE", Win9x(10, "A"), "Microsoft Windows 98 SE "},
      {"Me", Win9x(90, "A"), "Microsoft Windows Millennium Edition"},
      {"other 9x version", Win9x(20, "A"), ""},
  });
}

TEST(EqualsIgnoreCase, FoldsLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("Service Pack 6", "sERVICE pACK 6"));
  EXPECT_FALSE(EqualsIgnoreCase("Service Pack 6", "Service Pack 6a"));
  EXPECT_FALSE(EqualsIgnoreCase("[", "{"));  // 0x5B and 0x7B differ by the case bit, no letters
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
}

TEST(OsReleaseValue, ReadsShellAssignments) {
  const std::string text =
      "# comment\n"
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
      "NAME='Debian GNU/Linux'\n"
      "VERSION_ID=12\r\n"
      "ESCAPED=\"say \\\"hi\\\" \\$HOME \\n\"\n"
      "PLAIN=a\\ b\n"
      "  INDENTED = no\n"
      "TWICE=first\n"
      "TWICE=second\n"
      "EMPTY=\n"
      "UNTERMINATED=\"open";
  EXPECT_EQ(OsReleaseValue(text, "PRETTY_NAME"), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(OsReleaseValue(text, "NAME"), "Debian GNU/Linux");
  EXPECT_EQ(OsReleaseValue(text, "VERSION_ID"), "12");
  EXPECT_EQ(OsReleaseValue(text, "ESCAPED"), "say \"hi\" $HOME \\n");
  EXPECT_EQ(OsReleaseValue(text, "PLAIN"), "a b");
  EXPECT_EQ(OsReleaseValue(text, "INDENTED"), "");
  EXPECT_EQ(OsReleaseValue(text, "TWICE"), "second");
  EXPECT_EQ(OsReleaseValue(text, "EMPTY"), "");
  EXPECT_EQ(OsReleaseValue(text, "UNTERMINATED"), "open");
  EXPECT_EQ(OsReleaseValue(text, "VERSION"), "");
  EXPECT_EQ(OsReleaseValue(text, "comment"), "");
}

TEST(DescribePosix, DistributionThenKernel) {
  struct PosixCase {
    std::string osRelease, kernelName, kernelRelease, expected;
  };
  const std::vector<PosixCase> cases = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=Debian\nVERSION_ID=12\n", "Linux",
       "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64"},
      {"NAME=\"Arch Linux\"\nVERSION_ID=\"2024.01\"\n", "Linux", "6.7.0",
       "Arch Linux 2024.01, Kernel 6.7.0"},
      {"NAME=Gentoo\n", "Linux", "6.6.1", "Gentoo, Kernel 6.6.1"},
      {"VERSION_ID=3\n", "Linux", "6.6.1", "Linux 6.6.1"},
      {"", "Linux", "5.10.0", "Linux 5.10.0"},
      {"PRETTY_NAME=Alpine\n", "Linux", "", "Alpine"},
      {"", "", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DescribePosix({c.osRelease, c.kernelName, c.kernelRelease}), c.expected)
        << c.osRelease;
}

TEST(DescribeOs, UsesTheRulesOfTheSystemThatAnswered) {
  EXPECT_EQ(DescribeOs(Extended(5, 1, 2600, kProductWorkstation, 0, "Service Pack 3")),
            "Microsoft Windows XP Professional Service Pack 3 (Build 2600)");
  EXPECT_EQ(DescribeOs(platform::PosixRelease{"PRETTY_NAME=X\n", "Linux", "6.1"}), "X, Kernel 6.1");
}

namespace {

platform::Sid MakeSid(std::array<std::uint8_t, 6> authority, std::vector<std::uint32_t> subs,
                      std::uint8_t revision = 1) {
  return platform::Sid{revision, authority, std::move(subs)};
}

const std::array<std::uint8_t, 6> kNt{0, 0, 0, 0, 0, 5};

}  // namespace

TEST(HasAdministratorsGroup, LooksForS_1_5_32_544Only) {
  const platform::Sid admins = MakeSid(kNt, {32, 544});
  const platform::Sid users = MakeSid(kNt, {32, 545});
  const platform::Sid authenticated = MakeSid(kNt, {11});
  const platform::Sid longer = MakeSid(kNt, {32, 544, 0});
  const platform::Sid otherAuthority = MakeSid({0, 0, 0, 0, 0, 16}, {32, 544});
  const platform::Sid otherRevision = MakeSid(kNt, {32, 544}, 2);

  EXPECT_FALSE(HasAdministratorsGroup({}));
  EXPECT_FALSE(
      HasAdministratorsGroup({users, authenticated, longer, otherAuthority, otherRevision}));
  EXPECT_TRUE(HasAdministratorsGroup({admins}));
  EXPECT_TRUE(HasAdministratorsGroup({users, authenticated, admins}));
  EXPECT_EQ(AdministratorsSid(), admins);
}

TEST(IsAdministratorFrom, EveryFailedStepGivesFalse) {
  const std::vector<platform::Sid> withAdmins = {MakeSid(kNt, {11}), AdministratorsSid()};
  using platform::TokenFailure;
  EXPECT_TRUE(IsAdministratorFrom(platform::TokenGroups{TokenFailure::None, withAdmins}));
  EXPECT_FALSE(IsAdministratorFrom(platform::TokenGroups{TokenFailure::None, {}}));
  for (TokenFailure f :
       {TokenFailure::OpenToken, TokenFailure::AllocateBuffer, TokenFailure::QueryGroups})
    EXPECT_FALSE(IsAdministratorFrom(platform::TokenGroups{f, withAdmins})) << static_cast<int>(f);
}

TEST(IsAdministratorFrom, PosixRootOrAnAdministratorsGroup) {
  struct PosixCase {
    std::uint32_t uid;
    std::vector<std::string> groups;
    bool expected;
  };
  const std::vector<PosixCase> cases = {
      {0, {}, true},           {1000, {"users", "sudo"}, true},
      {1000, {"wheel"}, true}, {1000, {"admin"}, true},
      {1000, {}, false},       {1000, {"adm", "Sudo", "sudoers", "staff"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAdministratorFrom(platform::PosixIdentity{c.uid, c.groups}), c.expected)
        << c.uid << " " << ::testing::PrintToString(c.groups);
}

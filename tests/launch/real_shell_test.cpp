// The Linux shell for real: programs, Windows programs, documents and web addresses started
// from a temporary CD, and the codes of the failures. The desktop's defaults come from a
// desktop of this test program's own (a MIME type, two applications, a mimeapps.list), made
// before any test runs because GIO reads the desktop's settings once per process.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "launch/NeedfulThings.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/headless/Headless.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TempCd.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& content, fs::perms perms = fs::perms::owner_read |
                                                                                   fs::perms::owner_write) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  fs::permissions(path, perms);
}

const fs::perms kRunnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;

void InstallRecorder(const fs::path& path) {
  WriteFile(path, ReadFile(fs::path(testsupport::kFixturesDir) / "launch" / "recorder.sh"), kRunnable);
}

class TestDesktop {
 public:
  TestDesktop() : root_(fs::temp_directory_path() / ("cdstart-desktop-" + std::to_string(getpid()))) {
    const fs::path data = root_ / "data", config = root_ / "config";
    WriteFile(data / "mime" / "globs2",
              "50:application/x-cdstart-handbuch:*.cdtest\n"
              "50:application/x-cdstart-waise:*.cdwaise\n");
    InstallRecorder(Reader());
    InstallRecorder(Browser());
    WriteFile(data / "applications" / "cdstart-leser.desktop",
              "[Desktop Entry]\nType=Application\nName=Leser\nExec=" + Reader().string() +
                  " %f\nMimeType=application/x-cdstart-handbuch;\n");
    WriteFile(data / "applications" / "cdstart-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + Browser().string() +
                  " %u\nMimeType=x-scheme-handler/http;\n");
    WriteFile(config / "mimeapps.list",
              "[Default Applications]\n"
              "application/x-cdstart-handbuch=cdstart-leser.desktop\n"
              "x-scheme-handler/http=cdstart-browser.desktop\n");
    fs::create_directories(root_ / "system-data");
    fs::create_directories(root_ / "system-config");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "system-data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "system-config").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
  }
  ~TestDesktop() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;

  fs::path Reader() const { return root_ / "apps" / "leser"; }
  fs::path Browser() const { return root_ / "apps" / "browser"; }

 private:
  fs::path root_;
};

const TestDesktop desktop;

struct Record {
  std::string cwd, stdinPath, pid, session, fds, pwd;
  std::vector<std::string> args;
};

// Waits for the record a recorder writes when it has been started.
std::optional<Record> WaitForRecord(const fs::path& recorder) {
  const fs::path file = recorder.string() + ".record";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Record record;
  std::istringstream lines(ReadFile(file));
  fs::remove(file);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "cwd") record.cwd = value;
    if (key == "stdin") record.stdinPath = value;
    if (key == "pid") record.pid = value;
    if (key == "session") record.session = value;
    if (key == "fds") record.fds = value;
    if (key == "pwd") record.pwd = value;
    if (key == "arg") record.args.push_back(value);
  }
  return record;
}

// The started program is not this process's child, so it can never become its zombie.
bool HasNoChildren() {
  int status;
  return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) : saved_(SearchPath()) { setenv("PATH", path.c_str(), 1); }
  ~ScopedPath() { setenv("PATH", saved_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string saved_;
};

int Shell(const std::string& file, const std::string& parameters, const std::string& folder) {
  return platform::native::ShellOpen(file, parameters, folder, 1);
}

TEST(RealShell, ProgramStartsDetachedInItsFolderWithItsParametersSplitAsOnWindows) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "Setup Tool" / "recorder.sh");

  const int result = Shell(cd.WinRoot() + "Setup Tool\\recorder.sh",
                           "/s  \"/dir=C:\\Programme\\Mein Tool\" a\\\"b \"\"", cd.WinRoot() + "Setup Tool\\");

  EXPECT_GT(result, 32);
  EXPECT_TRUE(HasNoChildren());
  const auto record = WaitForRecord(cd.Root() / "Setup Tool" / "recorder.sh");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->cwd, fs::canonical(cd.Root() / "Setup Tool").string());
  EXPECT_EQ(record->stdinPath, "/dev/null");
  EXPECT_EQ(record->session, record->pid);  // a session of its own
  EXPECT_EQ(record->args, (std::vector<std::string>{"/s", "/dir=C:\\Programme\\Mein Tool", "a\"b", ""}));
}

TEST(RealShell, RelativeNameInOtherLetterCaseIsFoundFromTheMenusFolder) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "setup" / "recorder.sh");
  fs::create_directories(cd.Root() / "Tools");
  const fs::path menuFolder = fs::current_path();
  fs::current_path(cd.Root());

  const int result = Shell("SETUP\\Recorder.SH", "", cd.WinRoot() + "Tools\\");

  fs::current_path(menuFolder);
  EXPECT_GT(result, 32);
  const auto record = WaitForRecord(cd.Root() / "setup" / "recorder.sh");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->cwd, fs::canonical(cd.Root() / "Tools").string());
  EXPECT_TRUE(record->args.empty());
}

TEST(RealShell, WindowsProgramRunsThroughWineWhereItIsInstalled) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "bin" / "wine");
  WriteFile(cd.Root() / "Setup" / "setup.exe", std::string("MZ\x90\0\3\0\0\0", 8));
  {
    ScopedPath path((cd.Root() / "bin").string() + ":" + SearchPath());
    EXPECT_GT(Shell(cd.WinRoot() + "Setup\\setup.exe", "/s /lang=de", cd.WinRoot() + "Setup\\"), 32);
    EXPECT_TRUE(HasNoChildren());
  }
  const auto record = WaitForRecord(cd.Root() / "bin" / "wine");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->cwd, fs::canonical(cd.Root() / "Setup").string());
  EXPECT_EQ(record->args, (std::vector<std::string>{(cd.Root() / "Setup" / "setup.exe").string(), "/s", "/lang=de"}));

  ScopedPath noWine((cd.Root() / "Setup").string());
  EXPECT_EQ(Shell(cd.WinRoot() + "Setup\\setup.exe", "", ""), 11);
}

// Parameters are Windows-1252 as the start-up file is; a program here gets them in the locale's
// character set (this test's locale is the plain C one, which gets UTF-8), and so does Wine,
// which hands them on to a Windows program in its ANSI code page as Windows would.
TEST(RealShell, ParametersReachProgramsInTheLocalesCharacterSet) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "Tool" / "recorder.sh");
  InstallRecorder(cd.Root() / "bin" / "wine");
  WriteFile(cd.Root() / "Tool" / "setup.exe", std::string("MZ\x90\0\3\0\0\0", 8));
  ScopedPath path((cd.Root() / "bin").string() + ":" + SearchPath());
  const std::vector<std::string> utf8 = {"/\xC3\xA4=\xC3\xB6", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC"};
  const struct {
    const char* program;
    fs::path recorder;
    std::vector<std::string> args;
  } cases[] = {
      {"recorder.sh", cd.Root() / "Tool" / "recorder.sh", utf8},
      {"setup.exe", cd.Root() / "bin" / "wine",
       {(cd.Root() / "Tool" / "setup.exe").string(), utf8[0], utf8[1]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_GT(Shell(cd.WinRoot() + "Tool\\" + c.program, "/\xE4=\xF6 \"Gr\xFC\xDF\x65 \x80\"", cd.WinRoot() + "Tool\\"), 32);
    const auto record = WaitForRecord(c.recorder);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->args, c.args);
  }
}

// The target check lets a program through by its association where the extension is not
// exactly ".exe"; whatever the letter case, the launch then runs it through Wine.
TEST(RealShell, WindowsProgramInAnyLetterCasePassesTheCheckAndRunsThroughWine) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "bin" / "wine");
  ScopedPath path((cd.Root() / "bin").string() + ":" + SearchPath());
  for (const std::string name : {"SETUP.EXE", "Setup.Exe", "setup.eXe"}) {
    const std::string extension = name.substr(name.size() - 4);
    EXPECT_TRUE(platform::native::AssociationExists(extension)) << extension;
    WriteFile(cd.Root() / "Tool" / name, std::string("MZ\x90\0\3\0\0\0", 8));
    EXPECT_GT(Shell(cd.WinRoot() + "Tool\\" + name, "", cd.WinRoot() + "Tool\\"), 32) << name;
    const auto record = WaitForRecord(cd.Root() / "bin" / "wine");
    ASSERT_TRUE(record.has_value()) << name;
    EXPECT_EQ(record->args, (std::vector<std::string>{(cd.Root() / "Tool" / name).string()}));
    fs::remove(cd.Root() / "Tool" / name);
  }
  EXPECT_FALSE(platform::native::AssociationExists(".EXEC"));
}

TEST(RealShell, DocumentOpensWithTheDesktopsDefaultApplicationInTheWorkingFolder) {
  testsupport::TempCd cd;
  WriteFile(cd.Root() / "Handbuch" / "handbuch.cdtest", "Handbuch");
  const fs::path before = fs::current_path();

  EXPECT_GT(Shell(cd.WinRoot() + "Handbuch\\handbuch.cdtest", "/ignoriert", cd.WinRoot() + "Handbuch\\"), 32);

  EXPECT_TRUE(HasNoChildren());
  const auto record = WaitForRecord(desktop.Reader());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->args, (std::vector<std::string>{(cd.Root() / "Handbuch" / "handbuch.cdtest").string()}));
  EXPECT_EQ(record->cwd, fs::canonical(cd.Root() / "Handbuch").string());
  EXPECT_EQ(record->stdinPath, "/dev/null");
  EXPECT_EQ(fs::current_path(), before);  // the menu is back in its own folder
}

// What the menu itself was handed (a file on a descriptor, the write end of its caller's pipe,
// the PWD of the folder it was started in) reaches no program it starts, whichever way it
// starts it.
TEST(RealShell, StartedProgramsInheritNoDescriptorOfTheMenusAndAPwdOfTheirOwnFolder) {
  testsupport::TempCd cd;
  InstallRecorder(cd.Root() / "Setup" / "recorder.sh");
  WriteFile(cd.Root() / "Handbuch" / "handbuch.cdtest", "Handbuch");
  struct Held {
    int fd;
    ~Held() {
      if (fd >= 0) close(fd);
    }
  };
  const Held file{open((cd.Root() / "Handbuch" / "handbuch.cdtest").c_str(), O_RDONLY)};
  int caller[2] = {-1, -1};
  const bool piped = pipe(caller) == 0;
  const Held reader{caller[0]}, writer{caller[1]};
  ASSERT_TRUE(piped);
  ASSERT_GE(file.fd, 3);
  const char* pwd = std::getenv("PWD");
  const std::string savedPwd = pwd ? pwd : "";
  setenv("PWD", "/", 1);
  const struct {
    std::string file, folder;
    fs::path recorder, wantPwd;
  } cases[] = {
      {cd.WinRoot() + "Setup\\recorder.sh", cd.WinRoot() + "Setup\\", cd.Root() / "Setup" / "recorder.sh",
       cd.Root() / "Setup"},
      {cd.WinRoot() + "Setup\\recorder.sh", "", cd.Root() / "Setup" / "recorder.sh", fs::current_path()},
      {cd.WinRoot() + "Handbuch\\handbuch.cdtest", cd.WinRoot() + "Handbuch\\", desktop.Reader(),
       cd.Root() / "Handbuch"},
  };
  for (const auto& c : cases) {
    EXPECT_GT(Shell(c.file, "", c.folder), 32) << c.file;
    const auto record = WaitForRecord(c.recorder);
    ASSERT_TRUE(record.has_value()) << c.file;
    EXPECT_EQ(record->fds, "") << c.file << " in " << c.folder;
    EXPECT_EQ(record->pwd, c.wantPwd.string()) << c.file << " in " << c.folder;
  }
  setenv("PWD", savedPwd.c_str(), 1);
}

TEST(RealShell, WebAddressOpensWithTheDesktopsBrowser) {
  EXPECT_GT(Shell("http://www.example.de/produkt?seite=1", "", ""), 32);
  const auto record = WaitForRecord(desktop.Browser());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->args, (std::vector<std::string>{"http://www.example.de/produkt?seite=1"}));
}

TEST(RealShell, FailuresAnswerWithTheWindowsShellsCodes) {
  testsupport::TempCd cd;
  const std::string root = cd.WinRoot();
  WriteFile(cd.Root() / "Handbuch" / "handbuch.cdtest", "Handbuch");
  WriteFile(cd.Root() / "Handbuch" / "daten.cdwaise", "ohne Programm");
  WriteFile(cd.Root() / "Setup" / "kaputt.exe", "kein Programm");
  WriteFile(cd.Root() / "Setup" / "programm", std::string("\x7F" "ELF\2\1\1\0", 8));  // no run bit
  const struct {
    std::string file, folder;
    int code;
  } cases[] = {
      {root + "Handbuch\\fehlt.cdtest", "", 2},
      {root + "Handbuch\\index.htm", root + "Handbuch\\", 2},
      {root + "Fehlt\\index.htm", root + "Fehlt\\", 2},
      {root + "Handbuch\\handbuch.cdtest", root + "Fehlt\\", 3},
      {root + "Handbuch\\daten.cdwaise", "", 31},
      {"cdstart-unbekannt://www.example.de", "", 31},
      {root + "Setup\\kaputt.exe", "", 11},
      {root + "Setup\\programm", "", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(Shell(c.file, "", c.folder), c.code) << c.file << " in " << c.folder;
}

TEST(RealShell, AssociationsAreTheDesktopsDefaults) {
  EXPECT_TRUE(platform::native::AssociationExists(""));
  EXPECT_TRUE(platform::native::AssociationExists(".cdtest"));
  EXPECT_TRUE(platform::native::AssociationExists(".CDTEST"));
  EXPECT_FALSE(platform::native::AssociationExists(".cdwaise"));  // a known type without a program
  EXPECT_FALSE(platform::native::AssociationExists(".unbekannt"));
  EXPECT_FALSE(platform::native::AssociationExists("."));
  EXPECT_FALSE(platform::native::AssociationExists(".de/produkt"));
}

// A mount namespace of this process's own, where discs can be mounted under any name: as root,
// or as a user where the system lets users have namespaces. False where neither works.
bool OwnMountNamespace() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto write = [](const char* file, const std::string& text) {
      std::ofstream(file) << text;
    };
    write("/proc/self/setgroups", "deny");
    write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A disc mounted under a name holding "http" (its volume label) is still checked target by
// target: only the part the disc itself writes decides whether a target is a web address.
TEST(RealShell, TheMountPointOfTheDiscIsNoPartOfTheWebAddressTest) {
  testsupport::TempCd cd;
  const pid_t child = fork();
  if (child == 0) {
    if (!OwnMountNamespace()) _exit(77);
    headless::Reset();
    int failures = 0;
    int bit = 1;
    const auto expect = [&](bool ok) {
      if (!ok) failures |= bit;
      bit <<= 1;
    };
    for (const char* label : {"HTTPDOCS", "httpdocs"}) {
      const fs::path disc = cd.Root() / label;
      fs::create_directories(disc);
      if (mount("cdstart-disc", disc.c_str(), "tmpfs", 0, nullptr) != 0) _exit(78);
      WriteFile(disc / "Links" / "http" / "liesmich.txt", "");
      const std::string root = cd.WinRoot() + label + "\\";
      expect(platform::PathBelowRoot(root + "Handbuch\\fehlt.pdf") == "Handbuch\\fehlt.pdf");
      expect(platform::PathBelowRoot(root + "Links\\http\\liesmich.txt") == "Links\\http\\liesmich.txt");
      expect(!launch::CheckTarget(root + "Handbuch\\fehlt.pdf"));
      expect(launch::CheckTarget(root + "Links\\http\\weiter.txt"));
    }
    expect(headless::Messages().size() == 2);
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace: the system lets this user mount nothing";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the failed checks (78: tmpfs not mounted)";
}

TEST(RealShell, PathsBelowTheRootOfTheirFileSystem) {
  const struct {
    std::string path, below;
  } cases[] = {
      {"\\proc\\self\\status", "self\\status"},
      {"\\proc\\self\\fehlt\\nicht.txt", "self\\fehlt\\nicht.txt"},
      {"\\proc", ""},
      {"Handbuch\\http\\x.txt", "Handbuch\\http\\x.txt"},
      {"http://www.example.de", "http://www.example.de"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::PathBelowRoot(c.path), c.below) << c.path;
}

}  // namespace

#endif  // _WIN32

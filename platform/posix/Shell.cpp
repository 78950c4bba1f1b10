// The shell on Linux: what the menu's Windows shell call does, done the way the desktop does it.
// Web addresses and documents open with the desktop's default application (GIO answers from
// shared-mime-info and mimeapps.list, as the file manager would); programs on the CD start
// directly, never through a shell; Windows programs run through Wine where it is installed.
//
// Failures answer with the codes the Windows shell gives for the same failure, so that the user
// reads the same German text on both systems.
#include <dlfcn.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/posix/Descriptor.h"
#include "platform/posix/ShellArguments.h"

extern char** environ;

namespace platform {
namespace {

// The Windows shell's results.
constexpr int kSuccess = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kOutOfMemory = 8;
constexpr int kBadFormat = 11;
constexpr int kNoAssociation = 31;

// GIO and the libraries it pulls in cost the menu milliseconds at every start, before its
// window shows, and only opening a document or a web address needs them: they are loaded at
// the first such call. Without them nothing opens through the desktop.
struct Gio {
  decltype(&g_object_unref) object_unref;
  decltype(&g_free) free;
  decltype(&g_error_free) error_free;
  decltype(&g_uri_parse_scheme) uri_parse_scheme;
  decltype(&g_app_info_launch) app_info_launch;
  decltype(&g_app_info_launch_uris) app_info_launch_uris;
  decltype(&g_app_info_get_default_for_uri_scheme) app_info_get_default_for_uri_scheme;
  decltype(&g_app_info_get_default_for_type) app_info_get_default_for_type;
  decltype(&g_file_new_for_path) file_new_for_path;
  decltype(&g_file_query_default_handler) file_query_default_handler;
  decltype(&g_content_type_guess) content_type_guess;
  decltype(&g_content_type_is_unknown) content_type_is_unknown;
  decltype(&g_app_launch_context_new) app_launch_context_new;
  decltype(&g_app_launch_context_setenv) app_launch_context_setenv;
  decltype(&g_app_launch_context_unsetenv) app_launch_context_unsetenv;
};

const Gio* LoadGio() {
  static const Gio* const gio = []() -> const Gio* {
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Gio g;
    bool found = true;
    const auto bind = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      found = found && function;
    };
    bind(g.object_unref, "g_object_unref");
    bind(g.free, "g_free");
    bind(g.error_free, "g_error_free");
    bind(g.uri_parse_scheme, "g_uri_parse_scheme");
    bind(g.app_info_launch, "g_app_info_launch");
    bind(g.app_info_launch_uris, "g_app_info_launch_uris");
    bind(g.app_info_get_default_for_uri_scheme, "g_app_info_get_default_for_uri_scheme");
    bind(g.app_info_get_default_for_type, "g_app_info_get_default_for_type");
    bind(g.file_new_for_path, "g_file_new_for_path");
    bind(g.file_query_default_handler, "g_file_query_default_handler");
    bind(g.content_type_guess, "g_content_type_guess");
    bind(g.content_type_is_unknown, "g_content_type_is_unknown");
    bind(g.app_launch_context_new, "g_app_launch_context_new");
    bind(g.app_launch_context_setenv, "g_app_launch_context_setenv");
    bind(g.app_launch_context_unsetenv, "g_app_launch_context_unsetenv");
    return found ? &g : nullptr;
  }();
  return gio;
}

// The objects below come from GIO only once it is loaded.
struct GObjectUnref {
  void operator()(gpointer object) const { LoadGio()->object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(gpointer memory) const { LoadGio()->free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
  void operator()(GError* error) const { LoadGio()->error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// GIO starts applications in the process's current folder; the shell's working folder is
// given to them by standing in it for the duration of the launch.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::string& folder) {
    if (folder.empty()) return;
    saved_.Reset(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    entered_ = saved_.get() >= 0 && chdir(folder.c_str()) == 0;
    failed_ = !entered_;
  }
  ~CurrentFolderScope() {
    if (entered_) {
      const int restored = fchdir(saved_.get());
      static_cast<void>(restored);
    }
  }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;
  bool Failed() const { return failed_; }

 private:
  posix::UniqueFd saved_;
  bool entered_ = false;
  bool failed_ = false;
};

int CodeForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kOutOfMemory;
    default:
      return kBadFormat;
  }
}

// A text that begins with a URI scheme ("http:", "mailto:"). A single letter before the colon
// is a drive letter, not a scheme.
std::string UriScheme(const std::string& file) {
  const Gio* gio = LoadGio();
  if (!gio) return {};
  GCharPtr scheme(gio->uri_parse_scheme(file.c_str()));
  if (!scheme || std::strlen(scheme.get()) < 2) return {};
  return scheme.get();
}

// Launched from the current folder (see CurrentFolderScope), with PWD naming it.
bool LaunchApp(GAppInfo* app, GList* files, GList* uris) {
  const Gio* gio = LoadGio();
  GObjectPtr<GAppLaunchContext> context(gio->app_launch_context_new());
  std::error_code failed;
  const std::string here = std::filesystem::current_path(failed).string();
  if (failed) {
    gio->app_launch_context_unsetenv(context.get(), "PWD");
  } else {
    gio->app_launch_context_setenv(context.get(), "PWD", here.c_str());
  }
  GError* raw = nullptr;
  const bool ok = files ? gio->app_info_launch(app, files, context.get(), &raw)
                        : gio->app_info_launch_uris(app, uris, context.get(), &raw);
  GErrorPtr error(raw);
  return ok;
}

int OpenUri(const std::string& uri, const std::string& scheme, const std::string& folder) {
  GObjectPtr<GAppInfo> app(LoadGio()->app_info_get_default_for_uri_scheme(scheme.c_str()));
  if (!app) return kNoAssociation;
  CurrentFolderScope inFolder(folder);
  if (inFolder.Failed()) return kPathNotFound;
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  return LaunchApp(app.get(), nullptr, &uris) ? kSuccess : kNoAssociation;
}

int OpenDocument(const std::string& path, const std::string& folder) {
  const Gio* gio = LoadGio();
  if (!gio) return kNoAssociation;
  GObjectPtr<GFile> file(gio->file_new_for_path(path.c_str()));
  GError* raw = nullptr;
  GObjectPtr<GAppInfo> app(gio->file_query_default_handler(file.get(), nullptr, &raw));
  GErrorPtr error(raw);
  if (!app) return kNoAssociation;
  CurrentFolderScope inFolder(folder);
  if (inFolder.Failed()) return kPathNotFound;
  GList files{file.get(), nullptr, nullptr};
  return LaunchApp(app.get(), &files, nullptr) ? kSuccess : kNoAssociation;
}

// The environment of a program started in `folder`: the menu's own, with PWD naming the
// folder the program really starts in (the menu's PWD names the folder the menu was started
// in, and a shell script trusts PWD over its real folder).
std::vector<std::string> ChildEnvironment(const std::string& folder) {
  std::vector<std::string> result;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "PWD=", 4) != 0) result.emplace_back(*e);
  }
  std::error_code failed;
  std::string where =
      std::filesystem::absolute(folder.empty() ? std::string(".") : folder, failed).lexically_normal().string();
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  if (!failed) result.push_back("PWD=" + where);
  return result;
}

// Every descriptor above standard error becomes close-on-exec in the calling (forked) process,
// where the C library's spawn cannot close them itself. Async-signal-safe: system calls only.
void CloseOnExecAbove2() {
#ifdef SYS_close_range
  if (syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) == 0) return;
#endif
  rlimit limit{};
  const rlim_t top = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                         ? limit.rlim_cur
                         : 65536;
  for (rlim_t fd = 3; fd < top; ++fd) {
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
}

// Starts a program detached from the menu: in a session of its own, with /dev/null as
// standard input, no descriptor of the menu's beyond standard output and error (a pipe's end
// that the menu inherited and a program kept open would hold up whoever waits for that pipe)
// and the signal state of a fresh process. An intermediate child does the spawn and exits at
// once, so the program is never the menu's child and leaves no zombie however long it runs.
// Returns 0 or the errno of the failed start.
int SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> environment = ChildEnvironment(folder);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // glibc 2.34's spawn closes the descriptors in the new process itself; with an older glibc
  // the forked process marks them close-on-exec.
  using AddCloseFrom = int (*)(posix_spawn_file_actions_t*, int);
  static const auto addCloseFrom =
      reinterpret_cast<AddCloseFrom>(dlsym(RTLD_DEFAULT, "posix_spawn_file_actions_addclosefrom_np"));
  const bool closedBySpawn = addCloseFrom && addCloseFrom(&actions, 3) == 0;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  int result = 0;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result = errno;
  } else {
    posix::UniqueFd reader(report[0]);
    posix::UniqueFd writer(report[1]);
    const pid_t intermediate = fork();
    if (intermediate == 0) {
      // Only async-signal-safe work from here on: glibc's posix_spawn neither allocates nor
      // takes a lock.
      if (!closedBySpawn) CloseOnExecAbove2();
      // The program's working folder: the forked process stands in it for the spawn.
      pid_t pid;
      int spawned = !folder.empty() && chdir(folder.c_str()) != 0
                        ? errno
                        : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
      while (write(report[1], &spawned, sizeof spawned) < 0 && errno == EINTR) {
      }
      _exit(0);
    }
    if (intermediate < 0) {
      result = errno;
    } else {
      writer.Reset();
      int status;
      while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
      }
      ssize_t got;
      while ((got = read(reader.get(), &result, sizeof result)) < 0 && errno == EINTR) {
      }
      if (got != static_cast<ssize_t>(sizeof result)) result = ECHILD;
    }
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

bool HasExeExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".exe";
}

std::string ReadHead(const std::string& path, int& error) {
  posix::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = errno;
    return {};
  }
  char head[4];
  ssize_t got;
  while ((got = read(fd.get(), head, sizeof head)) < 0 && errno == EINTR) {
  }
  error = got < 0 ? errno : 0;
  return got > 0 ? std::string(head, static_cast<std::size_t>(got)) : std::string();
}

int StartProgram(const std::string& program, std::vector<std::string> arguments,
                 const std::string& parameters, const std::string& folder) {
  // A program here reads its arguments in the locale's character set, as it reads file names;
  // Wine too, which hands a Windows program its command line in the ANSI code page from them.
  for (const std::string& a : posix::SplitCommandLine(parameters)) arguments.push_back(TerminalText(a));
  const int error = SpawnDetached(program, arguments, folder);
  return error == 0 ? kSuccess : CodeForErrno(error);
}

}  // namespace

namespace native {

bool AssociationExists(const std::string& extension) {
  if (extension.empty()) return true;
  // A Windows program in any letter case is what the launch below runs through Wine, as every
  // Windows has a key for ".EXE" as much as for ".exe".
  if (extension.size() == 4 && HasExeExtension(extension)) return true;
  // The desktop matches file names, never paths, against its patterns.
  if (extension.find('/') != std::string::npos || extension.find('\0') != std::string::npos) return false;
  const Gio* gio = LoadGio();
  if (!gio) return false;
  const std::string name = "file" + extension;
  gboolean uncertain = FALSE;
  GCharPtr type(gio->content_type_guess(name.c_str(), nullptr, 0, &uncertain));
  if (!type || gio->content_type_is_unknown(type.get())) return false;
  GObjectPtr<GAppInfo> app(gio->app_info_get_default_for_type(type.get(), FALSE));
  return app != nullptr;
}

int ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory,
                 int /*showCommand: the desktop places the windows it opens*/) {
  const std::string folder = directory.empty() ? std::string() : NativePath(directory);
  const auto folderMissing = [&folder] {
    struct stat st;
    return !folder.empty() && (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode));
  };

  const std::string scheme = UriScheme(file);
  if (!scheme.empty()) {
    if (folderMissing()) return kPathNotFound;
    return OpenUri(file, scheme, folder);
  }

  // Absolute, since a program starts in its working folder and Wine resolves from there too.
  std::error_code failed;
  const std::string path = std::filesystem::absolute(NativePath(file), failed).string();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return CodeForErrno(errno);
  if (folderMissing()) return kPathNotFound;
  if (!S_ISREG(st.st_mode)) return OpenDocument(path, folder);

  int error = 0;
  const std::string head = ReadHead(path, error);
  if (error != 0) return CodeForErrno(error);
  const bool elf = head == "\x7F" "ELF";
  const bool script = head.compare(0, 2, "#!") == 0;
  if (elf || script) {
    if (access(path.c_str(), X_OK) == 0) return StartProgram(path, {path}, parameters, folder);
    // A script without its run bit is a document; a binary without it may not be run.
    if (elf) return kAccessDenied;
  }
  if (HasExeExtension(path)) {
    if (head.compare(0, 2, "MZ") != 0) return kBadFormat;
    const std::string wine = FindProgram("wine");
    if (wine.empty()) return kBadFormat;
    return StartProgram(wine, {wine, path}, parameters, folder);
  }
  return OpenDocument(path, folder);
}

void Sleep(unsigned milliseconds) {
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace native

std::uint32_t GetTickCount() {
  // Windows counts from system start, suspended time included.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

}  // namespace platform

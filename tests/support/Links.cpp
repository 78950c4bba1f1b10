#include "tests/support/Links.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>
#endif

namespace testsupport {
namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

bool Shows(const fs::path& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

template <class Function>
Function Exported(const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(module), name)));
}

// Wine's name of a path on the host; empty outside Wine.
std::string HostName(const fs::path& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  static const auto unixName = Exported<UnixName>(L"kernel32.dll", "wine_get_unix_file_name");
  if (!unixName) return {};
  char* name = unixName(path.c_str());
  if (!name) return {};
  std::string host = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return host;
}

// Runs a program of the host, under Wine; false when it fails or there is no host.
bool RunOnHost(std::vector<std::string> argv) {
  using Spawn = LONG(WINAPI*)(char* const*, int);
  static const auto spawn = Exported<Spawn>(L"ntdll.dll", "__wine_unix_spawnvp");
  if (!spawn) return false;
  std::vector<char*> args;
  for (std::string& a : argv) {
    if (a.empty()) return false;
    args.push_back(a.data());
  }
  args.push_back(nullptr);
  return spawn(args.data(), 1) == 0;
}

// A link made by the host's ln, under Wine.
bool MakeHostLink(const fs::path& target, const fs::path& link) {
  std::string to;
  if (target.is_absolute()) {
    to = HostName(target);
  } else {
    const std::u8string relative = target.generic_u8string();
    to.assign(relative.begin(), relative.end());
  }
  return RunOnHost({"/bin/ln", "-s", "--", to, HostName(link)});
}

}  // namespace

bool MakeLink(const fs::path& target, const fs::path& link, bool folder) {
  using CreateLink = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
  static const auto create = Exported<CreateLink>(L"kernel32.dll", "CreateSymbolicLinkW");
  const DWORD kind = folder ? 1 /* SYMBOLIC_LINK_FLAG_DIRECTORY */ : 0;
  const std::wstring to = fs::path(target).make_preferred().native();
  if (create) {
    // Without a privilege where the system allows it (developer mode), else with it.
    for (const DWORD flags : {kind | 2 /* ..._ALLOW_UNPRIVILEGED_CREATE */, kind}) {
      if (create(link.c_str(), to.c_str(), flags) && Shows(link)) return true;
    }
  }
  return MakeHostLink(target, link);
}

bool BrokenLinksShow(const fs::path& folder) {
  const fs::path probe = folder / ".cdstart-broken-link-probe";
  if (!MakeLink("nirgends", probe)) return false;
  const bool shows = Shows(probe);
  RemoveAll(probe);
  return shows;
}

void RemoveAll(const fs::path& path) {
  // Under Wine the host removes what Wine may not show.
  if (RunOnHost({"/bin/rm", "-rf", "--", HostName(path)})) return;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(path, error)) RemoveAll(e.path());
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    ::RemoveDirectoryW(path.c_str());
  } else {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
  }
}

#else

bool MakeLink(const fs::path& target, const fs::path& link, bool) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

bool BrokenLinksShow(const fs::path&) { return true; }

void RemoveAll(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
}

#endif

bool LinksCanBeMade(const fs::path& folder) {
  const fs::path probe = folder / ".cdstart-link-probe";
  RemoveAll(probe);
  const bool made = MakeLink(".", probe, true);
  RemoveAll(probe);
  return made;
}

}  // namespace testsupport

// Reparse points that lead elsewhere, and Wine's Unix links (platform/Links.h).
#include "platform/Links.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows/Win32.h"
// After windows.h, whose types it uses.
#include <winioctl.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The head of what FSCTL_GET_REPARSE_POINT gives for symbolic links and mount points (the
// system's own declaration lives in the driver kit): the tag, then the names' places in the
// path buffer. A symbolic link has a word of flags between them and the buffer.
struct ReparseHead {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};
constexpr ULONG kRelativeLink = 1;  // SYMLINK_FLAG_RELATIVE

win32::UniqueHandleObject Open(const fs::path& path, DWORD access, DWORD flags) {
  return win32::UniqueHandleObject(
      ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

bool Opened(const win32::UniqueHandleObject& h) { return h.get() != INVALID_HANDLE_VALUE; }

// "\\?\C:\..." and "\??\C:\..." as "C:\...", "\\?\UNC\server\share\..." as "\\server\share\...";
// a volume's own name ("\\?\Volume{...}\") as it is.
std::wstring WithoutPrefix(std::wstring name) {
  for (const wchar_t* prefix : {L"\\\\?\\", L"\\??\\"}) {
    if (name.compare(0, 4, prefix) != 0) continue;
    if (name.compare(4, 4, L"UNC\\") == 0) return L"\\" + name.substr(7);
    if (name.size() >= 6 && name[5] == L':') return name.substr(4);
    return L"\\\\?\\" + name.substr(4);
  }
  return name;
}

// The path an open file is reached by once every link is followed; empty where the system
// cannot say (Windows XP, which has no symbolic links).
fs::path HandlePath(HANDLE file) {
  using FinalName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalName = reinterpret_cast<FinalName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
  if (!finalName) return {};
  std::wstring name(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD n = finalName(file, name.data(), static_cast<DWORD>(name.size()), 0);
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      return fs::path(WithoutPrefix(name));
    }
    name.resize(n);
  }
  return {};
}

std::wstring Upper(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool SamePath(const fs::path& a, const fs::path& b) {
  return Upper(a.lexically_normal().native()) == Upper(b.lexically_normal().native());
}

// Where the file open as `file` under `path` really is, when that is another place than
// `path` in its folder: a link the system shows as a plain file or folder (Wine shows Unix
// links so). Empty when it is where its name is.
fs::path ElsewhereThan(HANDLE file, const fs::path& path) {
  const fs::path final = HandlePath(file);
  std::error_code ec;
  const fs::path named = fs::absolute(path, ec);
  if (final.empty() || ec || SamePath(final, named)) return {};
  // The folder itself may lie behind a link: the name counts in the folder as it is reached.
  const fs::path folder = FinalPath(named.parent_path(), ec);
  if (!ec && SamePath(final, folder / named.filename())) return {};
  return final;
}

fs::path Elsewhere(const fs::path& path) {
  const win32::UniqueHandleObject file = Open(path, 0, 0);
  return Opened(file) ? ElsewhereThan(file.get(), path) : fs::path();
}

bool IsLinkTag(ULONG tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

ULONG TagOf(const fs::path& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  ::FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

EntryKind EntryAt(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // Other reparse points (files kept in the cloud, deduplicated ones) are files where they are.
    if (IsLinkTag(TagOf(path))) return EntryKind::Link;
    if (!Elsewhere(path).empty()) return EntryKind::Link;
  } else if (!folder && !Elsewhere(path).empty()) {
    return EntryKind::Link;
  }
  if (folder) return EntryKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) ? EntryKind::Other : EntryKind::File;
}

bool LinkTarget(const fs::path& path, fs::path& target) {
  const win32::UniqueHandleObject link = Open(path, 0, FILE_FLAG_OPEN_REPARSE_POINT);
  if (!Opened(link)) return false;
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (::DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                        static_cast<DWORD>(data.size()), &got, nullptr) &&
      got >= sizeof(ReparseHead)) {
    ReparseHead head;
    std::memcpy(&head, data.data(), sizeof head);
    std::size_t names = sizeof head;
    ULONG flags = 0;
    if (head.tag == IO_REPARSE_TAG_SYMLINK) {
      std::memcpy(&flags, data.data() + names, sizeof flags);
      names += sizeof flags;
    } else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT) {
      return false;
    }
    if (names + head.substituteOffset + head.substituteLength > got) return false;
    std::wstring name(head.substituteLength / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), data.data() + names + head.substituteOffset, head.substituteLength);
    target = fs::path((flags & kRelativeLink) ? name : WithoutPrefix(name));
    return true;
  }
  target = ElsewhereThan(link.get(), path);
  if (target.empty()) target = Elsewhere(path);
  return !target.empty();
}

fs::path FinalPath(const fs::path& path, std::error_code& error) {
  error.clear();
  const win32::UniqueHandleObject file = Open(path, 0, 0);
  if (!Opened(file)) {
    error.assign(static_cast<int>(::GetLastError()), std::system_category());
    return {};
  }
  fs::path final = HandlePath(file.get());
  if (final.empty()) final = fs::absolute(path, error).lexically_normal();
  return final;
}

int OpenForReadingNoLink(const fs::path& path) {
  // The file is looked at as itself, the link not followed, and held open while the runtime
  // opens it too; the two must be one file.
  win32::UniqueHandleObject itself = Open(path, 0, FILE_FLAG_OPEN_REPARSE_POINT);
  BY_HANDLE_FILE_INFORMATION seen;
  if (!Opened(itself) || !::GetFileInformationByHandle(itself.get(), &seen)) {
    errno = ErrnoOf(::GetLastError());
    return -1;
  }
  if ((seen.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(TagOf(path))) {
    errno = ELOOP;
    return -1;
  }
  if (!ElsewhereThan(itself.get(), path).empty()) {
    errno = ELOOP;
    return -1;
  }
  const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return -1;
  BY_HANDLE_FILE_INFORMATION opened;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (!::GetFileInformationByHandle(handle, &opened) ||
      opened.dwVolumeSerialNumber != seen.dwVolumeSerialNumber ||
      opened.nFileIndexHigh != seen.nFileIndexHigh || opened.nFileIndexLow != seen.nFileIndexLow) {
    _close(fd);
    errno = ELOOP;
    return -1;
  }
  return fd;
}

bool RenameOver(const fs::path& from, const fs::path& to, std::error_code& error) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error.clear();
    return true;
  }
  error.assign(static_cast<int>(::GetLastError()), std::system_category());
  return false;
}

}  // namespace platform

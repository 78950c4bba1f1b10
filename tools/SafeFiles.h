// How the author's tool touches the file system where it matters: a file it writes appears
// whole under its name or not at all, and a path inside the CD folder is followed link by link
// without ever leaving the folder. What a link is on each system platform/Links.h says.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace authoring {

// A new file written beside `target` under a temporary name, created exclusively (never
// through an existing file or link), then synced and renamed over `target`. Until Commit
// succeeds `target` stays as it was; a TempFile not committed is removed.
class TempFile {
 public:
  // A new temporary file in the folder of `target`; nothing and `error` set when it cannot be
  // made. `mode` is the new file's permission bits where the system keeps them.
  static std::optional<TempFile> Create(const std::filesystem::path& target, std::string& error,
                                        unsigned mode = 0644);
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const std::filesystem::path& Path() const { return temp_; }
  // Appends; false and `error` set on a failed write (a full disk).
  bool Write(std::string_view bytes, std::string& error);
  // Flushes what was written to the disk and closes the file, still under its temporary name;
  // it can then be read back.
  bool Sync(std::string& error);
  // Sync if not done, then the rename over `target`; false and `error` set when the file could
  // not be made whole (the temporary file is gone then, `target` untouched).
  bool Commit(std::string& error);

 private:
  TempFile(std::filesystem::path target, std::filesystem::path temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  std::filesystem::path target_, temp_;
  int fd_ = -1;
  bool done_ = false;
};

// Whether there is something at `path` itself (a link counts, whether it leads anywhere or
// not), and whether that is a link.
bool Exists(const std::filesystem::path& path);
bool IsLink(const std::filesystem::path& path);

// Where `path` (inside `root`, which is canonical) leads once every link on the way is
// followed, as long as the way stays inside `root`.
struct Resolved {
  enum class Way { Inside, Outside, Nowhere, Loop };
  Way way = Way::Nowhere;
  std::filesystem::path path;  // Inside: the file or folder itself; Outside: the first place
                               // outside `root` the way reaches; Nowhere: what is not there
};
Resolved ResolveInside(const std::filesystem::path& root, const std::filesystem::path& path);

// `path` with every link on the way followed, as the system reaches it (the CD folder as the
// walk starts from it); where it leads nowhere, the path made absolute as it stands.
std::filesystem::path Canonical(const std::filesystem::path& path);

// Whether `path` lies in `folder` or is it (both canonical), the names compared as the system
// compares them.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace authoring

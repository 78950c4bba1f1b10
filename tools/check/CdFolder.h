// The CD folder on the author's disc, looked at as Windows will see the pressed CD: each
// component of a path matched without regard to letter case (an exact match first), trailing
// blanks and dots of a component dropped, ".." never above the CD's root.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace authoring {

struct DiscEntry {
  enum class Kind { Missing, File, Folder };
  Kind kind = Kind::Missing;
  std::filesystem::path native;  // where it is, when it is there
  std::string onDisc;            // the path below the root as the disc spells it ("\" between)
  bool caseDiffers = false;      // found only by ignoring letter case
};

// A name on the disc that a CD cannot hold as it stands.
struct BadName {
  std::string path;    // below the root, "/" between folders
  std::string reason;  // English
};

// Files the disc holds at its root beyond what the folder has, as a disc image adds them: the
// name on the disc, and the file whose content and mode it gets. A file of the folder wins.
using AddedFiles = std::map<std::string, std::filesystem::path>;

class CdFolder {
 public:
  explicit CdFolder(std::filesystem::path root, AddedFiles added = {})
      : root_(std::move(root)), added_(std::move(added)) {}
  const std::filesystem::path& Root() const { return root_; }

  // `relative` is in Windows syntax ("\" or "/" between folders), Windows-1252.
  DiscEntry Find(const std::string& relative) const;
  bool IsFile(const std::string& relative) const {
    return Find(relative).kind == DiscEntry::Kind::File;
  }

  // Names longer than the 64 characters of a Joliet name, or with characters Windows file
  // names cannot hold, of the folder's own files. Symbolic links are not followed.
  std::vector<BadName> BadNames() const;

 private:
  std::filesystem::path root_;
  AddedFiles added_;
};

// A path below the root as the report shows it: "/" between folders, as the disc spells it.
std::string ShownPath(const std::string& onDisc);

}  // namespace authoring

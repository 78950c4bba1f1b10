// Links in the file system, for the author's tool, which follows none out of the CD folder and
// writes through none. On Linux they are symbolic links. On Windows they are the reparse points
// that lead elsewhere (symbolic links to files and folders, junctions and mount points) and,
// under Wine, the Unix symbolic links it shows as plain files or folders. Paths are
// std::filesystem paths: UTF-16 on Windows, whatever the name.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

enum class EntryKind { Missing, Link, File, Folder, Other };
// What is at `path` itself: a link counts as a link, whether it leads anywhere or not.
EntryKind EntryAt(const std::filesystem::path& path);

// Where the link at `path` leads as it is written: relative to the link's folder, or absolute.
// Where the system keeps no text for it (Wine's links), the place it leads to. False when
// `path` is no link or cannot be read.
bool LinkTarget(const std::filesystem::path& path, std::filesystem::path& target);

// `path` with every link on the way followed, as the system reaches it; empty and `error` set
// when it leads nowhere.
std::filesystem::path FinalPath(const std::filesystem::path& path, std::error_code& error);

// A descriptor of the C runtime to read the file at `path` from, never one a link leads to;
// -1 and errno set (ELOOP for a link).
int OpenForReadingNoLink(const std::filesystem::path& path);

// `from` renamed to `to` in its place, replacing a file or a link at `to` itself (never what a
// link leads to), the change on the disk before this returns.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

}  // namespace platform

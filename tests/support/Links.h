// Links for the tests of how they are treated: symbolic links on Linux; on Windows symbolic
// links where the system lets this user make them and, under Wine, whose own function for
// them makes nothing, Unix symbolic links made by the host in the folders Wine shows (Wine
// shows one to a folder as a reparse point, one to a file as the file).
#pragma once

#include <filesystem>

namespace testsupport {

// A link at `link` to `target`, which is written as given: relative to the link's folder, or
// absolute. `folder`: the target is a folder (Windows makes the two kinds apart).
bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link, bool folder = false);

// Whether links can be made in `folder` at all.
bool LinksCanBeMade(const std::filesystem::path& folder);

// Whether a link that leads nowhere shows in its folder; Wine shows none, and none that leads
// round in a loop.
bool BrokenLinksShow(const std::filesystem::path& folder);

// Removes `path` and, where it is a folder, what it holds, never what a link in it leads to
// (the system's remove_all follows a link to a folder on Windows).
void RemoveAll(const std::filesystem::path& path);

}  // namespace testsupport

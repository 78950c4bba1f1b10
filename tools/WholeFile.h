// A menu program on the author's CD rewritten whole or not at all: the new bytes go into a new
// file beside it (tools/SafeFiles.h), flushed and read back from the disk, with the old file's
// mode; the caller renames it over the old one (TempFile::Commit) once every file it changes
// is ready.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/SafeFiles.h"

namespace authoring {

// The new file beside `target` that holds `bytes`, read back; nothing and `error` set when it
// could not be made so (then nothing is left behind).
std::optional<TempFile> WrittenBeside(const std::filesystem::path& target, std::string_view bytes,
                                      std::string& error);

// Why `file` on the CD cannot be rewritten in place of its old self: a link, a read-only file,
// no file at all; "" when it can. `shown` names it for the author.
std::string WhyNotRewritable(const std::filesystem::path& file, const std::string& shown);

// The whole file; false when it cannot be read.
bool ReadWhole(const std::filesystem::path& file, std::string& bytes);

}  // namespace authoring

// Files on the author's CD rewritten whole or not at all: the new content goes into a file of
// its own beside the old one (made new, never through an existing name or link), is flushed
// and read back, and only then renamed over the old one, which keeps its mode.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace authoring {

// A new file beside `target` that holds `bytes`, read back from the disk; "" or why not (then
// nothing is left behind). `written` names it.
std::string WriteBeside(const std::filesystem::path& target, std::string_view bytes,
                        std::filesystem::path& written);

// Renames `written` over `target`; "" or why not (then `written` is removed).
std::string ReplaceWith(const std::filesystem::path& written, const std::filesystem::path& target);

// Why `file` on the CD cannot be rewritten in place of its old self: a link, a read-only file,
// no file at all; "" when it can.
std::string WhyNotRewritable(const std::filesystem::path& file, const std::string& shown);

}  // namespace authoring

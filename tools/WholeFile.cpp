// Whole-file rewrites of the CD's programs (tools/WholeFile.h).
#include "tools/WholeFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/Paths.h"

namespace authoring {
namespace fs = std::filesystem;

bool ReadWhole(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::optional<TempFile> WrittenBeside(const fs::path& target, std::string_view bytes, std::string& error) {
  std::error_code ec;
  const auto mode = static_cast<unsigned>(fs::status(target, ec).permissions()) & 0777U;
  std::optional<TempFile> file = TempFile::Create(target, error, ec ? 0644U : mode);
  if (!file || !file->Write(bytes, error) || !file->Sync(error)) return std::nullopt;
  std::string back;
  if (!ReadWhole(file->Path(), back) || back != bytes) {
    error = "what was written to " + TextOf(file->Path()) + " reads back otherwise";
    return std::nullopt;
  }
  return file;
}

std::string WhyNotRewritable(const fs::path& file, const std::string& shown) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (ec || !Exists(file)) return shown + " is not on the CD";
  if (IsLink(file)) {
    return shown + " is a link; what it leads to is no file of the CD to rewrite: copy the program "
           "onto the CD in its place";
  }
  if (!fs::is_regular_file(link)) return shown + " is no file";
  if ((link.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return shown + " is read-only (copied from a disc?); make it writable first (chmod u+w, or "
           "clear its read-only attribute)";
  }
  return "";
}

}  // namespace authoring

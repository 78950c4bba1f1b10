// What a file that Windows would start really is, told by its first bytes the way Windows'
// loader tells a program from anything else: an "MZ" header whose pointer at offset 60 leads
// to a "PE" header with an optional header of a 32-bit or 64-bit program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace authoring {

// Empty for a Windows program, else what the bytes are instead ("a Linux program (ELF)",
// "a text file", ...), in English.
std::string WhyNoWindowsProgram(std::string_view bytes);

// The same for a file; "it cannot be read" when it cannot.
std::string WhyNoWindowsProgramFile(const std::filesystem::path& file);

}  // namespace authoring

// The programs are linked statically: every DLL they import is one of the system's own, so a
// CD carries the one file. The import tables are read from the built programs beside this one.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/System.h"

#include <windows.h>

namespace {

// The names in the import directory of a program of this build's architecture.
std::vector<std::string> ImportedDlls(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = [&image](std::size_t offset, std::size_t size) {
    if (offset > image.size() || size > image.size() - offset)
      throw std::runtime_error("truncated program file");
    return image.data() + offset;
  };
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, at(0, sizeof dos), sizeof dos);
  IMAGE_NT_HEADERS nt;
  std::memcpy(&nt, at(dos.e_lfanew, sizeof nt), sizeof nt);
  if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
    throw std::runtime_error("not a program of this architecture");
  const std::size_t sections = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  auto fileOffset = [&](DWORD rva) {
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER s;
      std::memcpy(&s, at(sections + i * sizeof s, sizeof s), sizeof s);
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
        return static_cast<std::size_t>(rva - s.VirtualAddress + s.PointerToRawData);
    }
    throw std::runtime_error("address outside every section");
  };
  std::vector<std::string> names;
  const IMAGE_DATA_DIRECTORY& dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (std::size_t offset = fileOffset(dir.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    std::memcpy(&d, at(offset, sizeof d), sizeof d);
    if (d.Name == 0) break;
    const std::size_t name = fileOffset(d.Name);
    names.emplace_back(at(name, 1), strnlen(at(name, 1), image.size() - name));
  }
  return names;
}

TEST(Win32Imports, TheProgramsImportOnlyTheSystemsOwnDlls) {
  const std::string self = platform::ParamStr(0);
  const std::string bin = self.substr(0, self.rfind('\\')) + "\\..\\bin\\";
  char system[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryA(system, MAX_PATH), 0u);
  for (const char* program : {"start.exe", "cdstart.exe"}) {
    const std::vector<std::string> dlls = ImportedDlls(bin + program);
    EXPECT_FALSE(dlls.empty()) << program;
    for (const std::string& dll : dlls) {
      EXPECT_TRUE(platform::FileExists(std::string(system) + "\\" + dll)) << program << ": " << dll;
      EXPECT_NE(dll.rfind("lib", 0), 0u) << program << ": " << dll;  // no runtime of the compiler
    }
  }
}

}  // namespace
#endif

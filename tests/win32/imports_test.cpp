// The programs are linked statically: every DLL they import is one of the system's own, so a
// CD carries the one file, and every function they import is one the oldest Windows of the
// build has. The import tables are read from the built programs beside this one.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/System.h"

#include <windows.h>

namespace {

// One imported function: by name, or "#<ordinal>" where it is imported by number.
struct Import {
  std::string dll;
  std::string function;
};

// The import directory of a program of this build's architecture.
std::vector<Import> Imports(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = [&image](std::size_t offset, std::size_t size) {
    if (offset > image.size() || size > image.size() - offset)
      throw std::runtime_error("truncated program file");
    return image.data() + offset;
  };
  auto text = [&](std::size_t offset) { return std::string(at(offset, 1), strnlen(at(offset, 1), image.size() - offset)); };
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
  std::vector<Import> imports;
  const IMAGE_DATA_DIRECTORY& dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (std::size_t offset = fileOffset(dir.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    std::memcpy(&d, at(offset, sizeof d), sizeof d);
    if (d.Name == 0) break;
    const std::string dll = text(fileOffset(d.Name));
    // The lookup table; the address table holds the same before the program is bound.
    const DWORD table = d.OriginalFirstThunk != 0 ? d.OriginalFirstThunk : d.FirstThunk;
    for (std::size_t entry = fileOffset(table);; entry += sizeof(IMAGE_THUNK_DATA)) {
      IMAGE_THUNK_DATA thunk;
      std::memcpy(&thunk, at(entry, sizeof thunk), sizeof thunk);
      if (thunk.u1.AddressOfData == 0) break;
      if (IMAGE_SNAP_BY_ORDINAL(thunk.u1.Ordinal))
        imports.push_back({dll, "#" + std::to_string(IMAGE_ORDINAL(thunk.u1.Ordinal))});
      else  // a hint of two bytes, then the name
        imports.push_back({dll, text(fileOffset(static_cast<DWORD>(thunk.u1.AddressOfData)) + 2)});
    }
  }
  return imports;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// allowed_imports.txt, as this build's architecture may import it.
const std::set<std::pair<std::string, std::string>>& Allowed() {
  static const std::set<std::pair<std::string, std::string>> allowed = [] {
    const std::pair<const char*, const char*> table[] = {
#include "allowed_imports.inc"
    };
    std::set<std::pair<std::string, std::string>> set;
    for (const auto& [dll, function] : table) set.emplace(Upper(dll), function);
    return set;
  }();
  return allowed;
}

std::string ProgramsFolder() {
  const std::string self = platform::ParamStr(0);
  return self.substr(0, self.rfind('\\')) + "\\..\\bin\\";
}

constexpr const char* kPrograms[] = {"start.exe", "cdstart.exe"};

TEST(Win32Imports, TheProgramsImportOnlyTheSystemsOwnDlls) {
  char system[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryA(system, MAX_PATH), 0u);
  for (const char* program : kPrograms) {
    std::set<std::string> dlls;
    for (const Import& i : Imports(ProgramsFolder() + program)) dlls.insert(i.dll);
    EXPECT_FALSE(dlls.empty()) << program;
    for (const std::string& dll : dlls) {
      EXPECT_TRUE(platform::FileExists(std::string(system) + "\\" + dll)) << program << ": " << dll;
      EXPECT_NE(dll.rfind("lib", 0), 0u) << program << ": " << dll;  // no runtime of the compiler
    }
  }
}

// Signatures are the author's tool's to verify: the menu program, which starts from every disc,
// loads none of the DLLs that verify them.
TEST(Win32Imports, OnlyTheToolLoadsTheSignatureVerifier) {
  const auto dlls = [](const char* program) {
    std::set<std::string> names;
    for (const Import& i : Imports(ProgramsFolder() + program)) names.insert(Upper(i.dll));
    return names;
  };
  const std::set<std::string> menu = dlls("start.exe"), tool = dlls("cdstart.exe");
  for (const char* dll : {"WINTRUST.DLL", "CRYPT32.DLL"}) {
    EXPECT_EQ(menu.count(dll), 0u) << dll;
    EXPECT_EQ(tool.count(dll), 1u) << dll;
  }
}

// A program that imports a function its oldest Windows lacks does not load there at all; Wine
// cannot show it, its DLLs have every function whatever version they report.
TEST(Win32Imports, EveryImportIsOnTheOldestWindowsOfTheBuild) {
#ifdef _WIN64
  const char* oldest = "Windows XP x64 / Server 2003 SP1";
  const char* arch = "win64";
#else
  const char* oldest = "Windows XP SP3";
  const char* arch = "win32";
#endif
  for (const char* program : kPrograms) {
    const std::vector<Import> imports = Imports(ProgramsFolder() + program);
    EXPECT_GT(imports.size(), 20u) << program;  // the table was read, not found empty
    for (const Import& i : imports) {
      EXPECT_TRUE(Allowed().count({Upper(i.dll), i.function}))
          << program << " imports " << i.function << " from " << i.dll
          << ", which tests/win32/allowed_imports.txt does not list.\n"
          << "If " << oldest << " has it, add the line\n"
          << "    " << i.dll << "  " << i.function << "  <check>"
          << "  (with \" " << arch << "\" at its end if only this build imports it)\n"
          << "to that file, <check> being how you made sure (its head lists the checks: \"headers\""
          << " where MinGW-w64's headers declare it for that Windows, which the build then checks"
          << " itself). If that Windows lacks it, look it up at run time with GetProcAddress and"
          << " keep the older way where it is missing.";
    }
  }
}

}  // namespace
#endif

// A program's resource tree, read and rewritten (tools/PeResources.h).
#include "tools/PeResources.h"

#include <algorithm>
#include <vector>

#include "tools/LittleEndian.h"
namespace authoring {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000U;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDirectorySize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kCertificateDirectory = 4;
// Initialized data, readable: what a resource section is.
constexpr std::uint32_t kResourceSectionFlags = 0x40000040U;

std::uint32_t AlignUp(std::uint32_t v, std::uint32_t to) { return to == 0 ? v : (v + to - 1) / to * to; }

struct Section {
  std::size_t header = 0;  // where its header is in the file
  std::uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
};

// The headers a rewrite reads and changes.
struct Headers {
  std::size_t optional = 0;     // the optional header's offset
  std::size_t directories = 0;  // the data directories' offset
  std::uint32_t directoryCount = 0;
  std::size_t sectionTable = 0;
  std::uint32_t sectionAlignment = 0, fileAlignment = 0, sizeOfHeaders = 0;
  std::vector<Section> sections;

  std::size_t Directory(std::uint32_t index) const { return directories + std::size_t{8} * index; }
  // The file offset of `size` bytes at `rva`; npos when no section's data holds them.
  std::size_t Offset(std::uint32_t rva, std::uint32_t size) const {
    for (const Section& s : sections) {
      if (rva >= s.virtualAddress && rva - s.virtualAddress <= s.rawSize &&
          size <= s.rawSize - (rva - s.virtualAddress)) {
        return s.rawPointer + (rva - s.virtualAddress);
      }
    }
    return std::string_view::npos;
  }
};

std::string ParseHeaders(std::string_view b, Headers& h) {
  if (b.size() < 64 || b.substr(0, 2) != "MZ") return "it is no Windows program (no \"MZ\" header)";
  const std::uint32_t pe = ReadLittle(b, 60, 4);
  if (pe > b.size() || b.size() - pe < 24 || b.substr(pe, 4) != std::string_view("PE\0\0", 4)) {
    return "it is no Windows program (no \"PE\" header)";
  }
  const std::uint32_t sectionCount = ReadLittle(b, pe + 6, 2);
  const std::uint32_t optionalSize = ReadLittle(b, pe + 20, 2);
  h.optional = pe + 24;
  if (b.size() < h.optional + optionalSize || optionalSize < 96) return "its \"PE\" header is cut off";
  const std::uint32_t magic = ReadLittle(b, h.optional, 2);
  std::size_t countAt = 0;
  if (magic == 0x10B) {
    countAt = 92;
  } else if (magic == 0x20B) {
    countAt = 108;
  } else {
    return "its \"PE\" header is damaged";
  }
  if (optionalSize < countAt + 4) return "its \"PE\" header is cut off";
  h.directoryCount = ReadLittle(b, h.optional + countAt, 4);
  h.directories = h.optional + countAt + 4;
  if (h.directoryCount <= kCertificateDirectory || countAt + 4 + std::size_t{8} * h.directoryCount > optionalSize) {
    return "its \"PE\" header lacks the data directories";
  }
  h.sectionAlignment = ReadLittle(b, h.optional + 32, 4);
  h.fileAlignment = ReadLittle(b, h.optional + 36, 4);
  h.sizeOfHeaders = ReadLittle(b, h.optional + 60, 4);
  h.sectionTable = h.optional + optionalSize;
  if (b.size() < h.sectionTable + kSectionHeaderSize * sectionCount) return "its section table is cut off";
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    Section s;
    s.header = h.sectionTable + kSectionHeaderSize * i;
    s.virtualSize = ReadLittle(b, s.header + 8, 4);
    s.virtualAddress = ReadLittle(b, s.header + 12, 4);
    s.rawSize = ReadLittle(b, s.header + 16, 4);
    s.rawPointer = ReadLittle(b, s.header + 20, 4);
    if (s.rawSize != 0 && (s.rawPointer > b.size() || s.rawSize > b.size() - s.rawPointer)) {
      return "a section of it lies beyond the end of the file (a damaged or cut-off copy)";
    }
    h.sections.push_back(s);
  }
  return "";
}

std::u16string ReadName(std::string_view b, std::size_t at) {
  std::u16string name;
  if (at + 2 > b.size()) return name;
  const std::size_t length = ReadLittle(b, at, 2);
  if (at + 2 + 2 * length > b.size()) return name;
  for (std::size_t i = 0; i < length; ++i) name.push_back(static_cast<char16_t>(ReadLittle(b, at + 2 + 2 * i, 2)));
  return name;
}

// One level of the tree: the entries of the directory at `at` (offsets from the tree's start).
struct Entry {
  ResourceKey key;
  std::uint32_t offset = 0;
  bool directory = false;
};

std::string ReadDirectory(std::string_view tree, std::uint32_t at, std::vector<Entry>& entries) {
  if (at > tree.size() || tree.size() - at < kDirectorySize) return "its resources are damaged";
  const std::uint32_t count = ReadLittle(tree, at + 12, 2) + ReadLittle(tree, at + 14, 2);
  if ((tree.size() - at - kDirectorySize) / kDirectoryEntrySize < count) return "its resources are damaged";
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t e = at + kDirectorySize + kDirectoryEntrySize * i;
    Entry entry;
    const std::uint32_t name = ReadLittle(tree, e, 4);
    const std::uint32_t data = ReadLittle(tree, e + 4, 4);
    if (name & kHighBit) {
      entry.key.name = ReadName(tree, name & ~kHighBit);
      if (entry.key.name.empty()) return "its resources are damaged";
    } else {
      entry.key.id = static_cast<std::uint16_t>(name);
    }
    entry.directory = (data & kHighBit) != 0;
    entry.offset = data & ~kHighBit;
    entries.push_back(entry);
  }
  return "";
}

// The tree laid out for the section at `rva`: the directories, the data entries, the names,
// then the data, each datum on an 8-byte boundary.
std::string LayOutTree(const ResourceTree& tree, std::uint32_t rva) {
  std::size_t directories = kDirectorySize + kDirectoryEntrySize * tree.size();
  std::size_t leaves = 0;
  std::vector<std::u16string> names;
  const auto name = [&](const ResourceKey& k) {
    if (!k.name.empty() && std::find(names.begin(), names.end(), k.name) == names.end()) {
      names.push_back(k.name);
    }
  };
  for (const auto& [type, byName] : tree) {
    name(type);
    directories += kDirectorySize + kDirectoryEntrySize * byName.size();
    for (const auto& [n, byLanguage] : byName) {
      name(n);
      directories += kDirectorySize + kDirectoryEntrySize * byLanguage.size();
      for (const auto& [language, data] : byLanguage) {
        name(language);
        ++leaves;
      }
    }
  }
  const std::size_t dataEntries = directories;
  std::size_t namesAt = dataEntries + kDataEntrySize * leaves;
  std::map<std::u16string, std::size_t> nameOffset;
  std::size_t at = namesAt;
  for (const std::u16string& n : names) {
    nameOffset[n] = at;
    at += 2 + 2 * n.size();
  }
  std::size_t dataAt = AlignUp(static_cast<std::uint32_t>(at), 8);

  std::string out(dataAt, '\0');
  for (const auto& [n, offset] : nameOffset) {
    WriteLittle(out, offset, static_cast<std::uint32_t>(n.size()), 2);
    for (std::size_t i = 0; i < n.size(); ++i) WriteLittle(out, offset + 2 + 2 * i, n[i], 2);
  }
  std::size_t nextDirectory = 0;
  std::size_t nextLeaf = dataEntries;
  const auto directory = [&](std::size_t count, std::size_t named) {
    const std::size_t d = nextDirectory;
    WriteLittle(out, d + 12, static_cast<std::uint32_t>(named), 2);
    WriteLittle(out, d + 14, static_cast<std::uint32_t>(count - named), 2);
    nextDirectory += kDirectorySize + kDirectoryEntrySize * count;
    return d;
  };
  const auto entry = [&](std::size_t dir, std::size_t i, const ResourceKey& k, std::uint32_t target) {
    const std::size_t e = dir + kDirectorySize + kDirectoryEntrySize * i;
    WriteLittle(out, e, k.name.empty() ? k.id : static_cast<std::uint32_t>(nameOffset[k.name]) | kHighBit, 4);
    WriteLittle(out, e + 4, target, 4);
  };
  const auto namedCount = [](const auto& m) {
    return static_cast<std::size_t>(std::count_if(m.begin(), m.end(), [](const auto& kv) { return !kv.first.name.empty(); }));
  };
  // Breadth first: the root, the type directories, then the name directories.
  const std::size_t root = directory(tree.size(), namedCount(tree));
  std::vector<std::size_t> typeDirs;
  std::size_t i = 0;
  for (const auto& [type, byName] : tree) {
    const std::size_t d = directory(byName.size(), namedCount(byName));
    entry(root, i++, type, static_cast<std::uint32_t>(d) | kHighBit);
    typeDirs.push_back(d);
  }
  std::size_t t = 0;
  for (const auto& [type, byName] : tree) {
    std::size_t j = 0;
    for (const auto& [n, byLanguage] : byName) {
      const std::size_t d = directory(byLanguage.size(), namedCount(byLanguage));
      entry(typeDirs[t], j++, n, static_cast<std::uint32_t>(d) | kHighBit);
      std::size_t k = 0;
      for (const auto& [language, data] : byLanguage) {
        entry(d, k++, language, static_cast<std::uint32_t>(nextLeaf));
        WriteLittle(out, nextLeaf, static_cast<std::uint32_t>(rva + out.size()), 4);
        WriteLittle(out, nextLeaf + 4, static_cast<std::uint32_t>(data.bytes.size()), 4);
        WriteLittle(out, nextLeaf + 8, data.codePage, 4);
        nextLeaf += kDataEntrySize;
        out += data.bytes;
        out.resize(AlignUp(static_cast<std::uint32_t>(out.size()), 8), '\0');
      }
    }
    ++t;
  }
  return out;
}

std::uint32_t SectionsEnd(const Headers& h) {
  std::uint32_t end = h.sizeOfHeaders;
  for (const Section& s : h.sections) end = std::max(end, s.rawPointer + s.rawSize);
  return end;
}

std::string TakeOffSignature(std::string& b, const Headers& h, bool& removed) {
  const std::uint32_t end = SectionsEnd(h);
  const std::uint32_t certAt = ReadLittle(b, h.Directory(kCertificateDirectory), 4);
  const std::uint32_t certSize = ReadLittle(b, h.Directory(kCertificateDirectory) + 4, 4);
  removed = false;
  if (certSize == 0) return "";
  if (certAt < end || certAt > b.size()) return "its signature is not where a signature belongs (a damaged file)";
  b.resize(certAt);
  WriteLittle(b, h.Directory(kCertificateDirectory), 0, 4);
  WriteLittle(b, h.Directory(kCertificateDirectory) + 4, 0, 4);
  removed = true;
  return "";
}

}  // namespace

std::string SignedBytes(std::string_view program) {
  Headers h;
  if (!ParseHeaders(program, h).empty()) return "";
  std::string b(program);
  const std::uint32_t certAt = ReadLittle(b, h.Directory(kCertificateDirectory), 4);
  if (ReadLittle(b, h.Directory(kCertificateDirectory) + 4, 4) != 0 && certAt <= b.size()) b.resize(certAt);
  WriteLittle(b, h.optional + 64, 0, 4);
  WriteLittle(b, h.Directory(kCertificateDirectory), 0, 4);
  WriteLittle(b, h.Directory(kCertificateDirectory) + 4, 0, 4);
  return b;
}

std::string ReadResources(std::string_view b, ResourceTree& tree) {
  tree.clear();
  Headers h;
  if (std::string why = ParseHeaders(b, h); !why.empty()) return why;
  const std::uint32_t rva = ReadLittle(b, h.Directory(kResourceDirectory), 4);
  const std::uint32_t size = ReadLittle(b, h.Directory(kResourceDirectory) + 4, 4);
  if (rva == 0 || size == 0) return "";
  const std::size_t at = h.Offset(rva, size);
  if (at == std::string_view::npos) return "its resources lie outside its sections (a damaged copy)";
  const std::string_view raw = b.substr(at, size);

  std::vector<Entry> types;
  if (std::string why = ReadDirectory(raw, 0, types); !why.empty()) return why;
  for (const Entry& type : types) {
    std::vector<Entry> names;
    if (!type.directory) return "its resources are damaged";
    if (std::string why = ReadDirectory(raw, type.offset, names); !why.empty()) return why;
    for (const Entry& n : names) {
      std::vector<Entry> languages;
      if (!n.directory) return "its resources are damaged";
      if (std::string why = ReadDirectory(raw, n.offset, languages); !why.empty()) return why;
      for (const Entry& language : languages) {
        if (language.directory || language.offset > raw.size() ||
            raw.size() - language.offset < kDataEntrySize) {
          return "its resources are damaged";
        }
        const std::uint32_t dataRva = ReadLittle(raw, language.offset, 4);
        const std::uint32_t dataSize = ReadLittle(raw, language.offset + 4, 4);
        const std::size_t dataAt = h.Offset(dataRva, dataSize);
        if (dataAt == std::string_view::npos) return "its resources are damaged";
        tree[type.key][n.key][language.key] = {std::string(b.substr(dataAt, dataSize)),
                                               ReadLittle(raw, language.offset + 8, 4)};
      }
    }
  }
  return "";
}

RewriteResult WriteResources(std::string& program, const ResourceTree& tree) {
  RewriteResult result;
  Headers h;
  if (result.error = ParseHeaders(program, h); !result.error.empty()) return result;
  std::string b = program;

  // Bytes after the sections (the long section names' string table, appended data) stay where
  // they are; the signature after them goes.
  const std::uint32_t end = SectionsEnd(h);
  if (result.error = TakeOffSignature(b, h, result.signatureRemoved); !result.error.empty()) return result;

  // In place: the old tree's section, when it is the resources alone and the new tree fits its
  // data; at the end when it is the image's last section; else a new last section.
  const std::uint32_t oldRva = ReadLittle(b, h.Directory(kResourceDirectory), 4);
  Section* home = nullptr;
  Section* last = nullptr;
  std::uint32_t imageEnd = 0;
  for (Section& s : h.sections) {
    if (oldRva != 0 && s.virtualAddress == oldRva && b.compare(s.header, 6, std::string_view(".rsrc\0", 6)) == 0) home = &s;
    const std::uint32_t sEnd = s.virtualAddress + std::max(s.virtualSize, s.rawSize);
    if (sEnd >= imageEnd) {
      imageEnd = sEnd;
      last = &s;
    }
  }
  std::string data;
  std::uint32_t rawBefore = 0;
  std::uint32_t rawAfter = 0;
  const bool grows = home && home == last && home->rawPointer + home->rawSize == b.size();
  const bool fits = home && !grows && LayOutTree(tree, home->virtualAddress).size() <= home->rawSize;
  if (grows || fits) {
    data = LayOutTree(tree, home->virtualAddress);
    rawBefore = home->rawSize;
    rawAfter = grows ? AlignUp(static_cast<std::uint32_t>(data.size()), h.fileAlignment) : home->rawSize;
    std::string area(rawAfter, '\0');
    std::copy(data.begin(), data.end(), area.begin());
    b.replace(home->rawPointer, rawBefore, area);
    home->virtualSize = static_cast<std::uint32_t>(data.size());
    home->rawSize = rawAfter;
    WriteLittle(b, home->header + 8, home->virtualSize, 4);
    WriteLittle(b, home->header + 16, home->rawSize, 4);
  } else {
    const std::size_t count = h.sections.size();
    const std::size_t header = h.sectionTable + kSectionHeaderSize * count;
    std::uint32_t firstData = h.sizeOfHeaders;
    for (const Section& s : h.sections) {
      if (s.rawSize != 0) firstData = std::min(firstData, s.rawPointer);
    }
    if (header + kSectionHeaderSize > firstData || count >= 0xFFFF) {
      result.error = "its headers have no room for one more section";
      return result;
    }
    Section s;
    s.header = header;
    s.virtualAddress = AlignUp(imageEnd, h.sectionAlignment);
    data = LayOutTree(tree, s.virtualAddress);
    s.virtualSize = static_cast<std::uint32_t>(data.size());
    s.rawPointer = AlignUp(static_cast<std::uint32_t>(std::max<std::size_t>(end, b.size())), h.fileAlignment);
    s.rawSize = AlignUp(s.virtualSize, h.fileAlignment);
    b.resize(s.rawPointer, '\0');
    b += data;
    b.resize(s.rawPointer + s.rawSize, '\0');
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, b.begin() + static_cast<std::ptrdiff_t>(header));
    WriteLittle(b, header + 8, s.virtualSize, 4);
    WriteLittle(b, header + 12, s.virtualAddress, 4);
    WriteLittle(b, header + 16, s.rawSize, 4);
    WriteLittle(b, header + 20, s.rawPointer, 4);
    WriteLittle(b, header + 36, kResourceSectionFlags, 4);
    WriteLittle(b, h.optional - 18, static_cast<std::uint32_t>(count + 1), 2);  // the file header's count
    rawAfter = s.rawSize;
    h.sections.push_back(s);
    home = &h.sections.back();
  }
  WriteLittle(b, h.Directory(kResourceDirectory), home->virtualAddress, 4);
  WriteLittle(b, h.Directory(kResourceDirectory) + 4, static_cast<std::uint32_t>(data.size()), 4);
  std::uint32_t sizeOfImage = 0;
  for (const Section& s : h.sections) {
    sizeOfImage = std::max(sizeOfImage, AlignUp(s.virtualAddress + std::max(s.virtualSize, s.rawSize), h.sectionAlignment));
  }
  WriteLittle(b, h.optional + 56, sizeOfImage, 4);
  WriteLittle(b, h.optional + 8, ReadLittle(b, h.optional + 8, 4) + rawAfter - rawBefore, 4);
  WriteLittle(b, h.optional + 64, PeChecksum(b), 4);
  program = std::move(b);
  return result;
}

std::uint32_t PeChecksum(std::string_view b) {
  Headers h;
  if (!ParseHeaders(b, h).empty()) return 0;
  const std::size_t skip = h.optional + 64;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < b.size(); i += 2) {
    if (i == skip || i == skip + 2) continue;
    std::uint32_t word = static_cast<unsigned char>(b[i]);
    if (i + 1 < b.size()) word |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 1])) << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + b.size());
}

std::uint32_t StoredPeChecksum(std::string_view b) {
  Headers h;
  return ParseHeaders(b, h).empty() ? ReadLittle(b, h.optional + 64, 4) : 0;
}

std::uint32_t SignatureSize(std::string_view b) {
  Headers h;
  return ParseHeaders(b, h).empty() ? ReadLittle(b, h.Directory(kCertificateDirectory) + 4, 4) : 0;
}

}  // namespace authoring

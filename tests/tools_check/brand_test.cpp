// What `cdstart brand` takes from the author and writes into a program: the version's four
// numbers, the icon file's pictures, the version resource's texts, the Linux start's block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VersionBlock.h"
#include "tools/Brand.h"
#include "tools/VersionInfo.h"

namespace {

std::string Le(unsigned v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// An .ico file whose pictures are the given images, each announced with its size.
std::string Icon(const std::vector<std::string>& images, unsigned type = 1) {
  std::string file = Le(0, 2) + Le(type, 2) + Le(static_cast<unsigned>(images.size()), 2);
  unsigned at = 6 + 16 * static_cast<unsigned>(images.size());
  for (const std::string& image : images) {
    file += std::string("\x10\x10\x00\x00", 4) + Le(1, 2) + Le(32, 2) + Le(static_cast<unsigned>(image.size()), 4) +
            Le(at, 4);
    at += static_cast<unsigned>(image.size());
  }
  for (const std::string& image : images) file += image;
  return file;
}

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of a picture";
const std::string kBitmap = Le(40, 4) + Le(16, 4) + Le(32, 4) + Le(1, 2) + Le(32, 2) + std::string(24, '\0');

TEST(Brand, TakesFourNumbersOfAtMost65535) {
  EXPECT_EQ(authoring::ParseVersionNumbers("27.1.0.3"), (authoring::VersionNumbers{27, 1, 0, 3}));
  EXPECT_EQ(authoring::ParseVersionNumbers("65535.0.0.65535"), (authoring::VersionNumbers{65535, 0, 0, 65535}));
  EXPECT_EQ(authoring::ParseVersionNumbers("007.0.0.1"), (authoring::VersionNumbers{7, 0, 0, 1}));
  for (const char* bad : {"", "27.1.0", "27.1.0.3.1", "27.1.0.65536", "27.1.0.100000", "v27.1.0.3", "27.1..3",
                          "27.1.0.3 ", " 27.1.0.3", "27.1.0.+3", "27.1.0.-3", "27,1,0,3", "27.1.0.3."}) {
    EXPECT_FALSE(authoring::ParseVersionNumbers(bad).has_value()) << bad;
  }
}

TEST(Brand, TakesOnlyRealIcons) {
  std::vector<authoring::IconImage> images;
  EXPECT_EQ(authoring::ParseIconFile(Icon({kPng, kBitmap}), images), "");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].image, kPng);
  EXPECT_EQ(images[1].image, kBitmap);
  EXPECT_EQ(images[1].entry.size(), 12u);

  std::string cut = Icon({kPng});
  cut.resize(cut.size() - 3);
  const struct {
    std::string file;
    const char* says;
  } kBad[] = {
      {"", "it is no icon file (.ico)"},
      {"\x89PNG\r\n\x1A\n....", "it is no icon file (.ico)"},
      {Icon({kPng}, 2), "it is a cursor file (.cur)"},
      {Icon({}), "without pictures"},
      {Icon({kPng, kPng}).substr(0, 30), "cut off inside its list of pictures"},
      {cut, "lies beyond the end of the file"},
      {Icon({"GIF89a and more bytes"}), "neither a bitmap nor a PNG picture"},
  };
  for (const auto& c : kBad) {
    const std::string why = authoring::ParseIconFile(c.file, images);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST(Brand, VersionResourceReadsBackAsBuilt) {
  authoring::VersionInfo info;
  info.fileVersion = {1, 2, 3, 4};
  info.productVersion = {27, 1, 0, 3};
  info.fixedRest = std::string(28, '\0');
  info.table = u"040704E4";
  info.strings = {{u"ProductName", u"Praxisverwaltung 2027"}, {u"CompanyName", u""},
                  {u"LegalCopyright", u"\u00A9 2027 B\u00FCro M\u00FCller"}};
  info.translations = {0x04E40407U};
  const std::optional<authoring::VersionInfo> back = authoring::ParseVersionInfo(authoring::BuildVersionInfo(info));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->fileVersion, info.fileVersion);
  EXPECT_EQ(back->productVersion, info.productVersion);
  EXPECT_EQ(back->table, info.table);
  EXPECT_EQ(back->strings, info.strings);
  EXPECT_EQ(back->translations, info.translations);
  EXPECT_FALSE(authoring::ParseVersionInfo("not a version resource").has_value());
}

TEST(Brand, LinuxBlockTakesTheVersionAndAProductThatFits) {
  // The smallest program the block is found in: an ELF header, the block's section, the
  // section names.
  std::string elf(64, '\0');
  elf.replace(0, 6, std::string("\x7F" "ELF\x02\x01", 6));
  const std::string names = std::string("\0", 1) + platform::kVersionSection + std::string("\0.shstrtab\0", 11);
  std::string block(platform::kVersionBlockSize, '\0');
  block.replace(0, sizeof platform::kVersionMarker, platform::kVersionMarker, sizeof platform::kVersionMarker);
  const std::size_t blockAt = elf.size();
  elf += block;
  const std::size_t namesAt = elf.size();
  elf += names;
  const std::size_t tableAt = elf.size();
  const auto section = [&](unsigned name, std::size_t at, std::size_t size) {
    std::string h(64, '\0');
    h.replace(0, 4, Le(name, 4));
    h.replace(0x18, 8, Le(static_cast<unsigned>(at), 4) + std::string(4, '\0'));
    h.replace(0x20, 8, Le(static_cast<unsigned>(size), 4) + std::string(4, '\0'));
    return h;
  };
  elf += section(0, 0, 0) + section(1, blockAt, block.size()) +
         section(static_cast<unsigned>(names.find(".shstrtab")), namesAt, names.size());
  elf.replace(0x28, 8, Le(static_cast<unsigned>(tableAt), 4) + std::string(4, '\0'));
  elf.replace(0x3A, 6, Le(64, 2) + Le(3, 2) + Le(2, 2));

  authoring::BrandRequest r;
  r.version = {27, 1, 0, 3};
  r.product = "Praxisverwaltung 2027";
  std::string program = elf;
  ASSERT_EQ(authoring::BrandLinuxProgram(program, r).error, "");
  const authoring::ProgramBrand b = authoring::ReadLinuxBrand(program);
  EXPECT_EQ(b.version, "27.1.0.3");
  EXPECT_EQ(b.product, "Praxisverwaltung 2027");
  EXPECT_EQ(program.size(), elf.size());

  r.product = std::string(platform::kVersionBlockSize - platform::kVersionProductAt, 'x');
  program = elf;
  EXPECT_NE(authoring::BrandLinuxProgram(program, r).error.find("longer than"), std::string::npos);
  EXPECT_EQ(program, elf);
  program = elf.substr(0, 40);
  EXPECT_NE(authoring::BrandLinuxProgram(program, r).error, "");
}

}  // namespace

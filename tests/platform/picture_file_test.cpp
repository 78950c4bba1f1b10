// A picture file that cannot be shown ("xtra.jpg" on a damaged or careless CD) gives the
// loader's error with a text for the user, leaves the picture empty and takes no memory for
// the size a damaged header claims.
#include <gtest/gtest.h>

#include <string>

#include "assets/Assets.h"
#include "platform/Vcl.h"
#include "tests/support/TempCd.h"

using namespace vcl;

namespace {

std::string Jpeg() {
  const assets::Blob blob = assets::ZempaPicture();
  return std::string(reinterpret_cast<const char*>(blob.data), blob.size);
}

// The JPEG with its frame header claiming another size.
std::string WithSize(std::string jpeg, int width, int height) {
  const std::size_t sof = jpeg.find("\xFF\xC0");
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// The JPEG with its headers kept and the compressed data after them overwritten.
std::string Scrambled(std::string jpeg) {
  const std::size_t scan = jpeg.find("\xFF\xDA");
  for (std::size_t i = scan + 16; i + 2 < jpeg.size(); ++i) jpeg[i] = static_cast<char>((i * 151) % 255);
  return jpeg;
}

}  // namespace

TEST(PictureFile, DamagedFilesGiveTheLoadersMessageAndNoPicture) {
  const std::string jpeg = Jpeg();
  ASSERT_NE(jpeg.find("\xFF\xC0"), std::string::npos) << "the picture has a baseline frame header";
  const struct {
    const char* what;
    std::string content;
    std::string message;
  } cases[] = {
      {"zero bytes", "", "JPEG-Fehler #"},
      {"truncated", jpeg.substr(0, jpeg.size() / 2), "JPEG-Fehler #"},
      {"corrupt data", Scrambled(jpeg), "JPEG-Fehler #"},
      {"a PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "JPEG-Fehler #"},
      {"60000 x 60000", WithSize(jpeg, 60000, 60000), "JPEG-Fehler: Bild zu gro\xDF (60000 x 60000)"},
      {"16385 x 1", WithSize(jpeg, 16385, 1), "JPEG-Fehler: Bild zu gro\xDF (16385 x 1)"},
  };
  testsupport::TempCd cd;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cd.Write("xtra.jpg", c.content);
    TPicture picture;
    try {
      picture.LoadFromFile(cd.WinRoot() + "xtra.jpg");
      ADD_FAILURE() << "loaded";
    } catch (const EPictureError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_TRUE(picture.Empty());
  }
}

TEST(PictureFile, AFolderOfThatNameCannotBeOpened) {
  testsupport::TempCd cd;
  cd.MakeFolder("xtra.jpg");
  TPicture picture;
  try {
    picture.LoadFromFile(cd.WinRoot() + "xtra.jpg");
    ADD_FAILURE() << "loaded";
  } catch (const EPictureError& e) {
    const std::string expected = "Datei " + cd.WinRoot() +
                                 "xtra.jpg kann nicht ge\xF6"
                                 "ffnet werden. ";
    EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
  }
  EXPECT_TRUE(picture.Empty());
}

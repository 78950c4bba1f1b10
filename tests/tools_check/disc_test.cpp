// What the checker tells from a file's first bytes: a Windows program from anything else named
// .exe, and the kind of a picture the loader refuses; and the exit codes for a pipeline.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/Vcl.h"
#include "tests/support/SourcePaths.h"
#include "tools/check/Executable.h"
#include "tools/check/Pictures.h"
#include "tools/check/Report.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fixture(const std::string& relative) {
  return Read(std::filesystem::path(testsupport::kFixturesDir) / "check" / relative);
}

// An "MZ" header whose pointer leads to a "PE" header with the given optional-header magic.
std::string Program(std::uint16_t magic, std::size_t size = 0x100) {
  std::string b(size, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  b[0x3C] = static_cast<char>(0x80);
  b.replace(0x80, 4, std::string("PE\0\0", 4));
  b[0x80 + 24] = static_cast<char>(magic & 0xFF);
  b[0x80 + 25] = static_cast<char>(magic >> 8);
  return b;
}

TEST(WindowsProgram, ToldFromItsHeaders) {
  const struct {
    const char* what;
    std::string bytes;
    const char* why;  // empty for a Windows program
  } cases[] = {
      {"a 32-bit program", Program(0x10B), ""},
      {"a 64-bit program", Program(0x20B), ""},
      {"the test CDs' start.exe", Fixture("clean/start.exe"), ""},
      {"empty", "", "it is empty (0 bytes)"},
      {"a Linux program", Fixture("exe-linux/Programme/werkzeug.exe"), "a Linux program (ELF)"},
      {"a script", "#!/bin/sh\nexit 0\n", "a script"},
      {"a text", "Hier kommt das Werkzeug hin.\r\n", "a text file"},
      {"other bytes", std::string("\x01\x02\x03\x00", 4), "no \"MZ\" header"},
      {"MZ cut short", "MZ\x90", "cut off inside its \"MZ\" header"},
      {"a DOS program", "MZ" + std::string(200, '\0'), "leads to no \"PE\" header"},
      {"a pointer past the end", Program(0x10B).substr(0, 0x82), "leads to no \"PE\" header"},
      {"PE cut short", Program(0x10B).substr(0, 0x90), "cut off inside its \"PE\" header"},
      {"a damaged optional header", Program(0x1234), "its \"PE\" header is damaged"},
  };
  for (const auto& c : cases) {
    const std::string why = authoring::WhyNoWindowsProgram(c.bytes);
    if (*c.why == '\0') {
      EXPECT_EQ(why, "") << c.what;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
  }
}

// A small JPEG as an author's program may save it.
std::string Jpeg(bool progressive, bool arithmetic, bool cmyk) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = cmyk ? 4 : 3;
  cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(16 * static_cast<std::size_t>(cinfo.input_components), 200);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// The cause is told from the headers; whether the picture is refused the menu's loader alone
// decides, and it decodes progressive and arithmetic-coded pictures, so only a damaged one of
// those is refused.
TEST(PictureKind, NamesTheCauseOfARefusal) {
  const struct {
    const char* what;
    std::string bytes;
    const char* kind;
    bool loads;
  } cases[] = {
      {"a baseline JPEG", Jpeg(false, false, false), "", true},
      {"a progressive JPEG", Jpeg(true, false, false), "a progressive JPEG", true},
      {"an arithmetic-coded JPEG", Jpeg(false, true, false), "an arithmetic-coded JPEG", true},
      {"a CMYK JPEG", Jpeg(false, false, true), "a CMYK JPEG", false},
      {"a damaged progressive JPEG", Jpeg(true, false, false).substr(0, 400), "a progressive JPEG",
       false},
      {"a PNG", Fixture("xtra-png/xtra.jpg"), "a PNG picture named .jpg", false},
      {"a GIF", std::string("GIF89a\x10\x00\x10\x00", 10), "a GIF picture named .jpg", false},
      {"a text", "kein Bild", "no JPEG file at all", false},
  };
  for (const auto& c : cases) {
    const std::string kind = authoring::PictureKind(c.bytes);
    EXPECT_EQ(kind.rfind(c.kind, 0), 0u) << c.what << ": " << kind;
    if (!*c.kind) {
      EXPECT_EQ(kind, "") << c.what;
    }
    vcl::TPicture picture;
    bool loaded = true;
    try {
      picture.LoadFromJpegData(c.bytes.data(), c.bytes.size());
    } catch (const vcl::EPictureError&) {
      loaded = false;
    }
    EXPECT_EQ(loaded, c.loads) << c.what;
  }
}

TEST(ExitCode, ErrorsFailAndStrictFailsWarningsToo) {
  const auto report = [](const std::vector<authoring::Severity>& severities) {
    authoring::CheckReport r;
    for (authoring::Severity s : severities) r.findings.push_back({"start.ini", 1, s, "x"});
    return r;
  };
  using S = authoring::Severity;
  const struct {
    std::vector<S> findings;
    int plain, strict;
  } cases[] = {
      {{}, 0, 0},
      {{S::Note}, 0, 0},
      {{S::Warning, S::Note}, 0, 1},
      {{S::Error}, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authoring::ExitCode(report(c.findings), false), c.plain) << c.findings.size();
    EXPECT_EQ(authoring::ExitCode(report(c.findings), true), c.strict) << c.findings.size();
  }
}

}  // namespace

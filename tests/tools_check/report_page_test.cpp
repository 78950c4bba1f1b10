// The sign-off page's pieces: pictures inside the page (Base64 by the vectors of RFC 4648) and
// the menu's Windows-1252 texts made safe for HTML.
#include "tools/ReportPage.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportPage, Base64OfTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(authoring::Base64(in), out) << in;
  EXPECT_EQ(authoring::Base64(std::string("\xFF\xFE\x00", 3)), "//4A");
}

TEST(ReportPage, TextsAreEscapedAndInUtf8) {
  EXPECT_EQ(authoring::HtmlText("Packer && <Entpacker> \"f\xFCr\""),
            "Packer &amp;&amp; &lt;Entpacker&gt; &quot;f\xC3\xBCr&quot;");
}

TEST(ReportPage, TheFolderKeepsEveryCharacterOfItsName) {
  authoring::PageContent c;
  c.cd = "/home/ewa/Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 & \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";
  const std::string page = authoring::ReportPage(c);
  const std::string shown = "/home/ewa/Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &amp; \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";
  EXPECT_NE(page.find("<title>CD report: " + shown + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>CD report: " + shown + "</h1>"), std::string::npos);
}

TEST(ReportPage, AStateWithoutPictureSaysWhy) {
  authoring::PageContent c;
  c.cd = "cd";
  c.states.push_back({"sub-menu", "", 0, 0, "the CD has no sub-menu", {}});
  c.files.push_back({"start.ini", 42});
  const std::string page = authoring::ReportPage(c);
  EXPECT_NE(page.find("not drawn: the CD has no sub-menu"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>start.ini</td><td class=\"n\">42</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("passes: no errors"), std::string::npos);
}

}  // namespace

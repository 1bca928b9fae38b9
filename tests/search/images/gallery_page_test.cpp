#include "search/images/gallery_page.h"

#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace netskim {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
  return lines;
}

Thumbnail thumbnail(std::string image, std::string thumb) {
  return Thumbnail{1, std::move(image), std::move(thumb)};
}

TEST(GalleryPage, HoldsTheFixedHeadThenOneLinePerThumbnail) {
  const std::string page = galleryPageText(
      {thumbnail("www.a.test/1.jpg", "http://img.test/images?q=tbn:x:www.a.test/1.jpg"),
       thumbnail("b.test/2.gif", "http://img.test/images?q=tbn:y:b.test/2.gif")});
  const std::vector<std::string> lines = linesOf(page);
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[0], "<html><head>");
  EXPECT_EQ(lines[4], "if (window.Event)");
  EXPECT_EQ(lines[29], "function onKeyDown() {");
  EXPECT_EQ(lines[31], "(event.srcElement.type != \"text\" &&");
  EXPECT_EQ(lines[40], "</SCRIPT>");
  EXPECT_EQ(lines[42],
            "<BODY onKeyDown=\"onKeyDown();\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"0\" "
            "TOPMARGIN=\"0\" LEFTMARGIN=\"0\">");
  for (size_t i = 0; i < 43; ++i) EXPECT_NE(lines[i].front(), ' ') << "line " << i + 1;
  EXPECT_EQ(lines[43],
            "<p align=center><a href=\"http://www.a.test/1.jpg\" target=\"_blank\"><img "
            "src=\"http://img.test/images?q=tbn:x:www.a.test/1.jpg\"><br>http://www.a.test/1.jpg"
            "</a><p>");
  EXPECT_EQ(lines[44],
            "<p align=center><a href=\"http://b.test/2.gif\" target=\"_blank\"><img "
            "src=\"http://img.test/images?q=tbn:y:b.test/2.gif\"><br>http://b.test/2.gif</a><p>");
}

TEST(GalleryPage, FrameShowsTheGalleryInOneFrame) {
  EXPECT_EQ(galleryFrameText(),
            "<HTML><frameset rows=100% border=0><frame noresize scrolling=auto name=blank "
            "src=images.html></frame></frameset></HTML>");
}

struct SafeCase {
  const char* name;
  std::string address;
  std::string safe;
};

std::ostream& operator<<(std::ostream& out, const SafeCase& c) { return out << c.name; }

class SafeAddressCases : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeAddressCases, EncodesWhatCouldEndTheValueOrOpenMarkup) {
  EXPECT_EQ(safeAddress(GetParam().address), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeAddressCases,
    ::testing::Values(
        SafeCase{"well_formed", "www.a.test/p?x=1&y=%20#f:~", "www.a.test/p?x=1&y=%20#f:~"},
        SafeCase{"quote_and_tag", "a.test/\"><script>x</script>",
                 "a.test/%22%3E%3Cscript%3Ex%3C/script%3E"},
        SafeCase{"apostrophe_and_backtick", "a'b`c", "a%27b%60c"},
        SafeCase{"control_characters", std::string("a\tb\nc\x7f\0", 7), "a%09b%0Ac%7F%00"},
        SafeCase{"eight_bit_stays", "caf\xe9", "caf\xe9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GalleryPage, AHostileAddressCannotLeaveItsAttribute) {
  const std::string page = galleryPageText({thumbnail(
      "x.test/\"><script>alert(1)</script>", "http://img.test/q:'><script>alert(2)</script>")});
  const std::string entry = page.substr(page.rfind("<p align=center>"));
  EXPECT_EQ(entry.find("<script"), std::string::npos);
  EXPECT_EQ(entry.find('\''), std::string::npos);
  // The attributes are the two the gallery writes, and nothing more.
  EXPECT_EQ(std::count(entry.begin(), entry.end(), '"'), 6);
}

// A thumbnail's tip is its link's title, written so that nothing in it ends the attribute or
// opens markup; without one the entry is as ever.
TEST(GalleryPage, ATipIsItsLinksTitleAndCannotLeaveIt) {
  const std::vector<Thumbnail> shown = {thumbnail("a.test/1", "http://img.test/1"),
                                        thumbnail("b.test/2", "http://img.test/2"),
                                        thumbnail("c.test/3", "http://img.test/3")};
  const std::string page =
      galleryPageText(shown, {"About \"<script>x</script>\" & 'more'\nFound by: g", ""});
  const std::vector<std::string> lines = linesOf(page);
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[43],
            "<p align=center><a href=\"http://a.test/1\" target=\"_blank\" title=\"About "
            "&quot;&lt;script&gt;x&lt;/script&gt;&quot; &amp; &#39;more&#39;&#10;Found by: g\">"
            "<img src=\"http://img.test/1\"><br>http://a.test/1</a><p>");
  EXPECT_EQ(lines[44], linesOf(galleryPageText({shown[1]}))[43]);
  EXPECT_EQ(lines[45], linesOf(galleryPageText({shown[2]}))[43]);
}

class GalleryFiles : public testing::TempDirectoryTest {};

TEST_F(GalleryFiles, AreWrittenAnewOverLongerOldOnes) {
  for (const char* name : {"images.html", "new.html"}) writeFile(pathOf(name), std::string(100000, 'o'));
  const std::vector<Thumbnail> shown = {thumbnail("a.test/1.jpg", "http://i.test/t1")};
  EXPECT_FALSE(writeGalleryFiles(directory_.string(), shown));
  EXPECT_EQ(readFile(pathOf("images.html")), galleryPageText(shown));
  EXPECT_EQ(readFile(pathOf("new.html")), galleryFrameText());
}

TEST_F(GalleryFiles, NameTheFileAndTheReasonWhenTheyCannotBeWritten) {
  const std::string missing = pathOf("no/such/dir");
  const std::optional<FileFailure> failed = writeGalleryFiles(missing, {});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->path, missing + "/images.html");
  EXPECT_EQ(failed->reason, "No such file or directory");
}

}  // namespace
}  // namespace netskim

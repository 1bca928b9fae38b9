#include "search/files/file_results.h"

#include "tests/search/files/file_result_page.h"

#include <gtest/gtest.h>

#include <ostream>

namespace netskim {

void PrintTo(const FileRow& row, std::ostream* out) {
  *out << "{" << row.name << " | " << row.path << " | " << row.size << "}";
}

namespace {

using fixtures::FtpDirectory;
using fixtures::FtpFile;
using fixtures::ftpDirectories;
using fixtures::ftpFiles;
using fixtures::fileResultsPage;

std::vector<FileRow> rowsOf(const std::vector<FtpFile>& files,
                            const std::vector<FtpDirectory>& directories = {}) {
  std::vector<FileRow> rows;
  for (const FtpFile& f : files) rows.push_back({f.name, f.path, f.size});
  for (const FtpDirectory& d : directories) rows.push_back({d.name, d.path, "<Dir>"});
  return rows;
}

TEST(FileResultsTest, AnEmptyPageChangesNothing) {
  const FileResults results = parseFileResults("");
  EXPECT_FALSE(results.changed);
  EXPECT_FALSE(results.nothingFound);
  EXPECT_TRUE(results.rows.empty());
}

TEST(FileResultsTest, NotFoundAnywhereMeansNoResults) {
  std::string page = fileResultsPage(ftpFiles(20));
  page.insert(page.find("</table>"), "<!-- file not found -->");
  for (const std::string& text : {page, fixtures::kNothingFoundPage}) {
    const FileResults results = parseFileResults(text);
    EXPECT_TRUE(results.changed);
    EXPECT_TRUE(results.nothingFound);
    EXPECT_TRUE(results.rows.empty());
  }
  // The words must stand as written.
  EXPECT_FALSE(parseFileResults("<p>Not Found</p>").nothingFound);
}

struct CountCase {
  int files;
  int directories;
  std::size_t fileRows;
  std::size_t directoryRows;
  bool fillsPage;
};

class FileCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(FileCountTest, FilesFirstThenDirectoriesUpToAPage) {
  const CountCase& c = GetParam();
  const std::vector<FtpFile> files = ftpFiles(c.files);
  const std::vector<FtpDirectory> directories = ftpDirectories(c.directories);
  const FileResults results = parseFileResults(fileResultsPage(files, directories));
  EXPECT_TRUE(results.changed);
  EXPECT_FALSE(results.nothingFound);
  EXPECT_EQ(results.rows,
            rowsOf({files.begin(), files.begin() + static_cast<std::ptrdiff_t>(c.fileRows)},
                   {directories.begin(),
                    directories.begin() + static_cast<std::ptrdiff_t>(c.directoryRows)}));
  EXPECT_EQ(results.fillsPage(), c.fillsPage);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCountTest,
                         testing::Values(CountCase{20, 0, 20, 0, true},
                                         CountCase{21, 0, 21, 0, true},
                                         CountCase{30, 5, 21, 0, true},
                                         CountCase{20, 4, 20, 0, true},
                                         CountCase{12, 10, 12, 8, true},
                                         CountCase{0, 25, 0, 20, true},
                                         CountCase{5, 0, 5, 0, false},
                                         CountCase{5, 3, 5, 3, false},
                                         CountCase{0, 0, 0, 0, false}));

TEST(FileResultsTest, TrimsTheSizeAndKeepsNamesAndPathsAsWritten) {
  const std::string page =
      "</form><b>   12 345   </b><a href=ftp://ftp.one.test/my files/a b.txt class=file>"
      " a b.txt </a>"
      "<b> 7</b><a href=\"ftp://ftp.one.test/q.txt\" class=file>q.txt</a>";
  EXPECT_EQ(parseFileResults(page).rows,
            (std::vector<FileRow>{{" a b.txt ", "ftp://ftp.one.test/my files/a b.txt", "12 345"},
                                  {"q.txt", "\"ftp://ftp.one.test/q.txt\"", "7"}}));
}

TEST(FileResultsTest, FilesComeAfterTheFormAndDirectoriesFromTheTop) {
  const std::string page =
      "<b> 1</b><a href=ftp://h.test/early class=file>early</a>"
      "&lt;dir&gt; <a href=/s?q=ftp://h.test/top/ class=dir>open</a><b>top</b>"
      "</form><b> 2</b><a href=ftp://h.test/late class=file>late</a>";
  EXPECT_EQ(parseFileResults(page).rows,
            (std::vector<FileRow>{{"late", "ftp://h.test/late", "2"},
                                  {"top", "ftp://h.test/top/", "<Dir>"}}));
}

TEST(FileResultsTest, ADirectoryPathComesFromItsLastLink) {
  const std::string page =
      "&lt;dir&gt; <a href=/s?q=ftp://h.test/first/ class=x>1</a> <a href=/s?t=d&q=ftp://h.test/"
      "second/ class=dir>open</a> <b>second</b>";
  EXPECT_EQ(parseFileResults(page).rows,
            (std::vector<FileRow>{{"second", "ftp://h.test/second/", "<Dir>"}}));
}

struct BrokenCase {
  const char* name;
  std::string page;
  std::size_t rowsKept;
};

class BrokenEntryTest : public testing::TestWithParam<BrokenCase> {};

// Once an entry's opening anchor is found the rest must follow; where it does not, the scan
// ends with the rows found before.
TEST_P(BrokenEntryTest, EndsTheScanKeepingTheRowsBefore) {
  const BrokenCase& c = GetParam();
  const FileResults results = parseFileResults(c.page);
  ASSERT_LE(c.rowsKept, results.rows.size());
  EXPECT_EQ(results.rows.size(), c.rowsKept);
  for (std::size_t i = 0; i < c.rowsKept; ++i)
    EXPECT_EQ(results.rows[i].name, "file" + std::to_string(i + 1) + ".tar.gz");
}

const std::string kTwoFiles = fileResultsPage(ftpFiles(2));

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenEntryTest,
    testing::Values(BrokenCase{"no_tag_after_the_size", kTwoFiles + "<b> 12", 2},
                    BrokenCase{"no_colon", kTwoFiles + "<b> 12</b> href=nothing", 2},
                    BrokenCase{"no_class", kTwoFiles + "<b> 1</b><a href=ftp://h.test/x>", 2},
                    BrokenCase{"no_name_end", kTwoFiles + "<b> 1</b><a href=ftp://h/x class=f>x", 2},
                    BrokenCase{"no_equals", "</form><b> 1</b>ftp://h.test/x clas>x</a>", 0},
                    BrokenCase{"directory_without_link", "&lt;dir&gt; q=ftp://h/ class=d <b>d</b>", 0},
                    BrokenCase{"directory_without_query", "&lt;dir&gt; <a href=ftp://h/ class=d><b>d</b>", 0},
                    BrokenCase{"directory_class_after_the_name",
                               "&lt;dir&gt; <a href=/s?q=ftp://h/><b>d</b> class=", 0},
                    BrokenCase{"directory_without_bold", "&lt;dir&gt; <a href=/s?q=ftp://h/ class=d>", 0},
                    BrokenCase{"directory_name_unended",
                               "&lt;dir&gt; <a href=/s?q=ftp://h/ class=d><b>d", 0}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim

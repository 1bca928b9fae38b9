#include "search/downloads/download_results.h"

#include "tests/search/downloads/download_result_page.h"
#include "tests/search/page_limit_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netskim {
namespace {

using fixtures::CataloguePage;
using fixtures::cataloguePage;
using fixtures::Program;
using fixtures::programs;

}  // namespace

void PrintTo(const DownloadRow& row, std::ostream* out) {
  *out << "{" << row.name << " | " << row.description << " | " << row.os << " | " << row.size
       << " | " << row.licence << "}";
}

namespace {

DownloadRow rowOf(const Program& p) { return {p.name, p.description, p.os, p.size, p.licence}; }

std::vector<DownloadRow> rowsOf(const std::vector<Program>& list) {
  std::vector<DownloadRow> rows;
  for (const Program& p : list) rows.push_back(rowOf(p));
  return rows;
}

std::vector<std::string> linksOf(const std::vector<Program>& list) {
  std::vector<std::string> links;
  for (const Program& p : list) links.push_back(p.link);
  return links;
}

TEST(DownloadResults, CutsEveryFieldOfEveryRow) {
  std::vector<Program> list = programs(3);
  list[1].licence = " Free trial ";  // blanks around a field stay
  list[2].os = "Linux, BSD";
  const DownloadResults results = parseDownloadResults(cataloguePage({list, "1,234"}));
  EXPECT_TRUE(results.changed);
  EXPECT_FALSE(results.showNoSoftwareFound);
  EXPECT_EQ(results.foundCount, "1,234");
  EXPECT_EQ(results.rows, rowsOf(list));
  EXPECT_EQ(results.links, linksOf(list));
}

TEST(DownloadResults, AnEmptyPageChangesNothing) {
  EXPECT_FALSE(parseDownloadResults("").changed);
}

TEST(DownloadResults, APageWithoutTheListFindsNoSoftware) {
  std::string page = cataloguePage({programs(2)});
  page.replace(page.find("main loop"), 9, "main_loop");
  const DownloadResults results = parseDownloadResults(page);
  EXPECT_TRUE(results.changed);
  EXPECT_TRUE(results.showNoSoftwareFound);
  EXPECT_TRUE(results.rows.empty());
  EXPECT_TRUE(results.links.empty());
  EXPECT_EQ(results.foundCount, "");
  EXPECT_FALSE(results.pageLimit);
}

class DownloadPageLimits : public ::testing::TestWithParam<cases::PageLimitCase> {};

TEST_P(DownloadPageLimits, FollowTheFoundCount) {
  const cases::PageLimitCase& c = GetParam();
  const DownloadResults results = parseDownloadResults(cataloguePage({programs(2), c.count}));
  EXPECT_EQ(results.foundCount, c.count);
  if (c.pages == 0) {
    EXPECT_FALSE(results.pageLimit);
  } else {
    ASSERT_TRUE(results.pageLimit);
    EXPECT_EQ(*results.pageLimit, c.expected());
  }
  EXPECT_EQ(results.rows.size(), 2u);
}

// Pages 0: no page limit, and neither it nor the slider is touched.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadPageLimits,
    ::testing::Values(cases::PageLimitCase{"one_page", "25", 0, false, std::nullopt},
                      cases::PageLimitCase{"just_over", "26", 1, true, 1},
                      cases::PageLimitCase{"rounded_down", "37", 1, true, 1},
                      cases::PageLimitCase{"rounded_up", "38", 2, true, 2},
                      cases::PageLimitCase{"nine_pages", "224", 9, true, 9},
                      cases::PageLimitCase{"far", "225", 13, true, std::nullopt},
                      cases::PageLimitCase{"thousands", "1,000", 13, true, std::nullopt},
                      cases::PageLimitCase{"blanks_around", " 100 ", 4, true, 4},
                      cases::PageLimitCase{"huge", "99999999999999999999", 13, true,
                                           std::nullopt},
                      cases::PageLimitCase{"no_number", "many", 0, false, std::nullopt},
                      cases::PageLimitCase{"sign", "-300", 0, false, std::nullopt}));

TEST(DownloadResults, TakesTheDescriptionAfterAnEditorsPick) {
  std::vector<Program> list = programs(3);
  list[0].pick = true;
  // "pick" further than 25 characters from the description's "class" is the description's.
  list[1].description = "Editor and a pick";
  list[2].pick = true;
  const DownloadResults results = parseDownloadResults(cataloguePage({list}));
  EXPECT_EQ(results.rows, rowsOf(list));
}

// The parser does not find its way back: the rows after it shift by one.
TEST(DownloadResults, APickWithinReachMovesOnToTheNextClass) {
  std::vector<Program> list = programs(3);
  list[0].description = "A pick";
  const DownloadResults results = parseDownloadResults(cataloguePage({list}));
  ASSERT_EQ(results.rows.size(), 3u);
  EXPECT_EQ(results.rows[0],
            (DownloadRow{"program1", "Program number 2", "Linux", "2 KB", "Free"}));
  EXPECT_EQ(results.rows[1], rowOf(list[2]));
  EXPECT_EQ(results.links[0], list[1].link);
  EXPECT_EQ(results.links[1], list[2].link);
}

TEST(DownloadResults, TheLinkEndsBeforeTheCharacterThatClosesIt) {
  std::string page = cataloguePage({programs(1)});
  page.replace(page.find("href=\""), 6, "href=");
  page.replace(page.find(".html\">"), 7, ".html>");
  EXPECT_EQ(parseDownloadResults(page).links,
            std::vector<std::string>(
                {"/redir?pid=1&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram%2F1.htm"}));
}

TEST(DownloadResults, TheRangeGivesTheNumberOfRows) {
  const std::vector<Program> list = programs(12);
  const std::vector<Program> ten(list.begin(), list.begin() + 10);
  DownloadResults results = parseDownloadResults(cataloguePage({list, "40", "26 - 35"}));
  EXPECT_EQ(results.rows, rowsOf(ten));
  EXPECT_EQ(results.links, linksOf(ten));
  for (const char* range : {"1 - ten", "one - 10", "1 to 10", ""}) {
    CataloguePage page{list, "40", range};
    if (page.range.empty()) page.range = "<";  // no "-" before the rows
    results = parseDownloadResults(cataloguePage(page));
    EXPECT_TRUE(results.rows.empty()) << range;
    EXPECT_TRUE(results.links.empty()) << range;
    EXPECT_EQ(results.foundCount, "40") << range;
  }
  // A range far beyond the rows: the passes stop at the most rows a page gives.
  results = parseDownloadResults(cataloguePage({programs(2), "9", "1 - 999999999"}));
  EXPECT_EQ(results.rows.size(), static_cast<std::size_t>(kMostDownloadRows));
  EXPECT_EQ(results.links.size(), results.rows.size());
}

// With no "<b>" after the first row, every later name is cut from the page's start to that
// row's "</b>": a long first name would be copied into each of a thousand rows.
TEST(DownloadResults, RowsRepeatingALongCutStopAtTheirTextBudget) {
  std::vector<Program> list = programs(1);
  list[0].name = std::string(1 << 20, 'n');
  const DownloadResults results = parseDownloadResults(cataloguePage({list, "9", "1 - 1000"}));
  ASSERT_GT(results.rows.size(), 1u);
  EXPECT_GT(results.rows.back().name.size(), std::size_t{1} << 20);
  EXPECT_LE(results.rows.size() * (std::size_t{1} << 20), kMostDownloadRowText + (3u << 20));
  EXPECT_EQ(results.links.size(), results.rows.size());
}

// A field whose anchors are missing for good keeps what the row before had.
TEST(DownloadResults, AMissingFieldRepeatsThePreviousRowsValue) {
  std::vector<Program> list = programs(3);
  std::string page = cataloguePage({list});
  page.replace(page.rfind("/redir?"), 7, "/other?");
  DownloadResults results = parseDownloadResults(page);
  EXPECT_EQ(results.rows, rowsOf(list));
  EXPECT_EQ(results.links, std::vector<std::string>({list[0].link, list[1].link, list[1].link}));

  // Without its "OS:", the last row takes the OS, size, licence and link of the one before.
  page = cataloguePage({list});
  page.replace(page.rfind("OS:"), 3, "Os:");
  results = parseDownloadResults(page);
  ASSERT_EQ(results.rows.size(), 3u);
  EXPECT_EQ(results.rows[2],
            (DownloadRow{"program3", "Program number 3", "Linux", "2 KB", "Free"}));
  EXPECT_EQ(results.links, std::vector<std::string>({list[0].link, list[1].link, list[1].link}));
}

}  // namespace
}  // namespace netskim

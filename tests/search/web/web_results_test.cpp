#include "search/web/web_results.h"

#include "tests/search/page_limit_cases.h"
#include "tests/search/web/web_result_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace netskim {

std::ostream& operator<<(std::ostream& out, const WebResultRow& row) {
  return out << "{" << row.address << " | " << row.title << "}";
}

namespace {

using fixtures::PageResult;
using fixtures::ResultPage;
using fixtures::webResultPage;

// Every kept result has its entry in each hidden list.
void expectListsAligned(const WebResults& results) {
  EXPECT_EQ(results.linkStarts.size(), results.rows.size());
  EXPECT_EQ(results.rawTitles.size(), results.rows.size());
}

struct RowCase {
  const char* name;
  std::vector<PageResult> results;
  std::vector<WebResultRow> expected;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.name; }

class RowCases : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowCases, ListsAddressAndCleanTitleInPageOrder) {
  const RowCase& c = GetParam();
  const WebResults results = parseWebResults(webResultPage({.results = c.results}));
  EXPECT_TRUE(results.changed);
  EXPECT_FALSE(results.showNoSiteFound);
  EXPECT_EQ(results.rows, c.expected);
  expectListsAligned(results);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowCases,
    ::testing::Values(
        RowCase{"absolute",
                {{"http://www.example.com/", "Example"}, {"https://b.example/x?y=1", "B"}},
                {{"http://www.example.com/", "Example"}, {"https://b.example/x?y=1", "B"}}},
        RowCase{"site_relative",
                {{"/url?sa=U&start=1&q=http://www.example.org/a&e=9797", "Org"}},
                {{"http://www.example.org/a", "Org"}}},
        // Only "http" in small letters makes a target absolute.
        RowCase{
            "capital_http_is_relative", {{"HTTP://x/?q=http://y/&e=1", "Y"}}, {{"http://y/", "Y"}}},
        RowCase{"bold_removed",
                {{"http://a/", "<b>two</b> and <b>words</b>"}},
                {{"http://a/", "two and words"}}},
        RowCase{"other_tags_and_entities_stay",
                {{"http://a/", "<i>a</i> &amp; <b>b</b><br>"}},
                {{"http://a/", "<i>a</i> &amp; b<br>"}}},
        RowCase{
            "capital_bold_stays", {{"http://a/", "<B>Caps</B>"}}, {{"http://a/", "<B>Caps</B>"}}},
        // Bold tags that come together once an inner one is removed go too.
        RowCase{
            "bold_that_comes_together", {{"http://a/", "<<b>b>x<</b>/b>"}}, {{"http://a/", "x"}}},
        RowCase{"empty_title", {{"http://a/", ""}}, {{"http://a/", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebResults, KeepsLinkStartsAndRawTitles) {
  const std::string page =
      "<p><a href=http://a/><b>A</b></a>"
      "<p><a href=/url?q=http://b/&e=2>B</a>";
  const WebResults results = parseWebResults(page);
  EXPECT_EQ(results.linkStarts, (std::vector<PagePosition>{11, 44}));
  EXPECT_EQ(results.rawTitles, (std::vector<std::string>{"<b>A</b>", "B"}));
  EXPECT_EQ(results.rows, (std::vector<WebResultRow>{{"http://a/", "A"}, {"http://b/", "B"}}));
}

// A page that lists far more than a real one gives its first rows and no more, its count
// still read.
TEST(WebResults, TakesNoMoreThanTheMostRowsOfAPage) {
  std::string page = "Results <b>1</b> - <b>30</b> of about <b>2,000,000</b>. Search took "
                     "<b>0.1</b> seconds.";
  for (int i = 0; i < kMostRowsPerPage + 500; ++i)
    page += "<p><a href=http://r" + std::to_string(i) + ".test/>r</a>";
  const WebResults results = parseWebResults(page);
  ASSERT_EQ(results.rows.size(), static_cast<std::size_t>(kMostRowsPerPage));
  EXPECT_EQ(results.rows.back().address,
            "http://r" + std::to_string(kMostRowsPerPage - 1) + ".test/");
  EXPECT_EQ(results.linkStarts.size(), results.rows.size());
  EXPECT_EQ(results.foundCount, "2,000,000");
}

struct BrokenCase {
  const char* name;
  std::string page;
  std::vector<std::string> addresses;
};

std::ostream& operator<<(std::ostream& out, const BrokenCase& c) { return out << c.name; }

class BrokenResultCases : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenResultCases, LeavesOutTheResultAndKeepsTheOthers) {
  const BrokenCase& c = GetParam();
  const WebResults results = parseWebResults(c.page);
  std::vector<std::string> addresses;
  for (const WebResultRow& row : results.rows) addresses.push_back(row.address);
  EXPECT_EQ(addresses, c.addresses);
  EXPECT_FALSE(results.showNoSiteFound);
  expectListsAligned(results);
}

const std::string kGood = "<p><a href=http://good/>Good</a>";

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenResultCases,
    ::testing::Values(
        // The ">" of the next result is not this link's end.
        BrokenCase{"no_link_end", "<p><a href=http://a/ " + kGood, {"http://good/"}},
        BrokenCase{"no_link_end_at_page_end", kGood + "<p><a href=http://a/", {"http://good/"}},
        BrokenCase{"redirect_without_http", "<p><a href=/url?q=ftp://a/&e=1>A</a>" + kGood,
                   {"http://good/"}},
        BrokenCase{"redirect_without_end", "<p><a href=/url?q=http://a/>A</a>" + kGood,
                   {"http://good/"}},
        BrokenCase{"redirect_end_before_http", "<p><a href=/url?&e=1&q=http://a/>A</a>" + kGood,
                   {"http://good/"}},
        BrokenCase{"no_title_end", "<p><a href=http://a/>A" + kGood, {"http://good/"}},
        BrokenCase{"page_ends_after_result_start", kGood + "<p><a", {"http://good/"}},
        // The link target would begin inside the next "<p><a".
        BrokenCase{"result_starts_back_to_back", "<p><a" + kGood, {"http://good/"}},
        BrokenCase{"all_broken", "<p><a href=/x>A</a><p><a", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count after either anchor, through the shared table of counts.
class CountCases : public ::testing::TestWithParam<std::tuple<cases::PageLimitCase, bool>> {};

TEST_P(CountCases, ShowsTheCountAndSetsThePageLimit) {
  const auto& [c, about] = GetParam();
  const WebResults results = parseWebResults(
      webResultPage({.results = {{"http://a/", "A"}}, .count = c.count, .about = about}));
  EXPECT_EQ(results.foundCount, c.count);
  EXPECT_EQ(results.searchTime, "0.27 Second/s");
  EXPECT_EQ(results.pageLimit, c.expected());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountCases,
    ::testing::Combine(::testing::ValuesIn(cases::kThirtyPerPage), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_of_about" : "_of");
    });

TEST(WebResults, ShowsTheTimeThePageReports) {
  const WebResults results =
      parseWebResults(webResultPage({.results = {{"http://a/", "A"}}, .time = "0.27"}));
  EXPECT_EQ(results.searchTime, "0.27 Second/s");
}

TEST(WebResults, PrefersTheCountAfterOfAbout) {
  const std::string page = "<b>1</b> of <b>5</b> <b>9.9</b> <p><a href=http://a/>A</a>"
                           "<b>30</b> of about <b>300</b> took <b>0.1</b>";
  const WebResults results = parseWebResults(page);
  EXPECT_EQ(results.foundCount, "300");
  EXPECT_EQ(results.searchTime, "0.1 Second/s");
  EXPECT_EQ(results.pageLimit->pages, 10);
}

// A count that is what came so far and a page more says how many came, right after it; the
// page limit is the count's.
TEST(WebResults, ReadsWhatCameSoFarAfterTheCount) {
  const std::string head = "<p><a href=http://a/>A</a> <b>1</b> - <b>30</b> of about <b>60</b>";
  const std::string tail = ". Search took <b>0.1</b> seconds.";
  const WebResults soFar = parseWebResults(head + ", <i>1,030</i> so far" + tail);
  EXPECT_EQ(soFar.foundCount, "60");
  EXPECT_EQ(soFar.cameSoFar, "1,030");
  EXPECT_EQ(soFar.searchTime, "0.1 Second/s");
  EXPECT_EQ(soFar.pageLimit->pages, 2);
  for (const std::string& other :
       {head + tail, head + " , <i>30</i> so far" + tail, head + ", <i>30 cats</i> so far" + tail,
        head + ", <i></i> so far" + tail, head + ", <i>30</i> more" + tail,
        head + ", <i>" + std::string(40, '3') + "</i> so far" + tail}) {
    EXPECT_EQ(parseWebResults(other).cameSoFar, "") << other;
  }
}

struct MissingCountCase {
  const char* name;
  std::string page;
  std::string foundCount;
  std::string searchTime;
};

std::ostream& operator<<(std::ostream& out, const MissingCountCase& c) { return out << c.name; }

class MissingCountCases : public ::testing::TestWithParam<MissingCountCase> {};

TEST_P(MissingCountCases, FallsBackWithoutTouchingTheSlider) {
  const MissingCountCase& c = GetParam();
  const WebResults results = parseWebResults(c.page);
  ASSERT_EQ(results.rows.size(), 1u);
  EXPECT_EQ(results.foundCount, c.foundCount);
  EXPECT_EQ(results.searchTime, c.searchTime);
  EXPECT_EQ(results.pageLimit, PageLimit::onePage());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingCountCases,
    ::testing::Values(
        MissingCountCase{"no_count_anchor", kGood + "<b>1</b> - <b>30</b>", "0", "0.0 Second/s"},
        MissingCountCase{"count_without_end", kGood + "<b>30</b> of about <b>5", "0",
                         "0.0 Second/s"},
        MissingCountCase{"no_time_start", kGood + "<b>30</b> of <b>7</b> seconds", "7",
                         "0.0 Second/s"},
        MissingCountCase{"no_time_end", kGood + "<b>30</b> of <b>7</b> took <b>0.2", "7",
                         "0.0 Second/s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebResults, PageWithoutResultsShowsTheMessageOnly) {
  for (const std::string& page :
       {std::string("<html><body>Nothing here</body></html>"), webResultPage({.count = "300"}),
        std::string("<P><A href=http://a/>A</a>")}) {
    const WebResults results = parseWebResults(page);
    EXPECT_TRUE(results.changed);
    EXPECT_TRUE(results.showNoSiteFound);
    EXPECT_TRUE(results.rows.empty());
    EXPECT_TRUE(results.linkStarts.empty());
    EXPECT_EQ(results.foundCount, "0");
    EXPECT_EQ(results.searchTime, "0.0 Second/s");
    EXPECT_EQ(results.pageLimit, std::nullopt);
  }
}

TEST(WebResults, EmptyTextChangesNothing) {
  const WebResults results = parseWebResults("");
  EXPECT_FALSE(results.changed);
  EXPECT_FALSE(results.showNoSiteFound);
  EXPECT_TRUE(results.rows.empty());
  EXPECT_EQ(results.pageLimit, std::nullopt);
}

TEST(WebResults, ReadsThirtyResultsOfAFullPage) {
  ResultPage page{.count = "12,345"};
  std::vector<WebResultRow> expected;
  for (int i = 0; i < 30; ++i) {
    const std::string address = "http://site" + std::to_string(i) + ".example/";
    page.results.push_back({i % 2 ? address : "/url?sa=U&q=" + address + "&e=1", "<b>" +
                            std::to_string(i) + "</b>"});
    expected.push_back({address, std::to_string(i)});
  }
  const WebResults results = parseWebResults(webResultPage(page));
  EXPECT_EQ(results.rows, expected);
  EXPECT_EQ(results.foundCount, "12,345");
  EXPECT_EQ(results.pageLimit->pages, 412);
  EXPECT_TRUE(results.pageLimit->enableSlider);
}

}  // namespace
}  // namespace netskim

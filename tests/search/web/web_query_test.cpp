#include "search/web/web_query.h"

#include <gtest/gtest.h>

#include <limits>

namespace netskim {
namespace {

TEST(WebFirstPageQuery, CarriesNoStart) {
  EXPECT_EQ(webFirstPageQuery("  two  words "),
            "/search?num=30&hl=en&filter=0&safe=off&q=two++words");
  EXPECT_EQ(webFirstPageQuery("   "), "/search?num=30&hl=en&filter=0&safe=off&q=");
}

struct PageCase {
  int page;
  const char* keywordBox;
  const char* expected;
};

class PageChangeCases : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageChangeCases, StartsAtTheFirstResultOfThePage) {
  const PageCase& c = GetParam();
  EXPECT_EQ(webPageChangeQuery(c.page, c.keywordBox), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageChangeCases,
    ::testing::Values(
        PageCase{1, "two words", "/search?num=30&hl=en&filter=0&start=0&safe=off&q=two+words"},
        PageCase{2, "x", "/search?num=30&hl=en&filter=0&start=30&safe=off&q=x"},
        PageCase{10, " a&b ", "/search?num=30&hl=en&filter=0&start=270&safe=off&q=a%26b"},
        PageCase{0, "x", "/search?num=30&hl=en&filter=0&start=0&safe=off&q=x"},
        PageCase{std::numeric_limits<int>::max(), "x",
                 "/search?num=30&hl=en&filter=0&start=64424509380&safe=off&q=x"}));

TEST(WebSearchQuery, AsksForTheFirstPageUntilThereIsAPageLimit) {
  EXPECT_EQ(webSearchQuery(std::nullopt, 5, "x"), webFirstPageQuery("x"));
  EXPECT_EQ(webSearchQuery(12, 1, "x"), webPageChangeQuery(1, "x"));
  EXPECT_EQ(webSearchQuery(12, 4, "x"), webPageChangeQuery(4, "x"));
}

}  // namespace
}  // namespace netskim

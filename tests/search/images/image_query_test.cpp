#include "search/images/image_query.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

struct QueryCase {
  const char* name;
  std::optional<int> pageLimit;
  int slider;
  const char* keywordBox;
  bool viaProxy;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const QueryCase& c) { return out << c.name; }

class ImageQueryCases : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ImageQueryCases, BuildsThePathAndQuery) {
  const QueryCase& c = GetParam();
  EXPECT_EQ(imageSearchQuery(c.pageLimit, c.slider, c.keywordBox, c.viaProxy), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageQueryCases,
    ::testing::Values(
        // No page limit stored yet: the first-page form, the same both ways.
        QueryCase{"first_direct", std::nullopt, 4, "  two  words ", false,
                  "/images?num=10&hl=en&filter=0&safe=off&q=two++words"},
        QueryCase{"first_proxy", std::nullopt, 4, "x", true,
                  "/images?num=10&hl=en&filter=0&safe=off&q=x"},
        // A stored page limit: the page-change form, page 1 included.
        QueryCase{"page_one_direct", 9, 1, "x", false,
                  "/images?num=10&svnum=10&hl=en&filter=0&start=0&safe=off&q=x&sa=N"},
        QueryCase{"page_three_proxy", 9, 3, "a&b", true,
                  "/images?num=10&hl=en&filter=0&start=20&safe=off&q=a%26b"},
        QueryCase{"page_ten_direct", 100, 10, " cat ", false,
                  "/images?num=10&svnum=10&hl=en&filter=0&start=90&safe=off&q=cat&sa=N"},
        QueryCase{"below_one", 9, 0, "x", true,
                  "/images?num=10&hl=en&filter=0&start=0&safe=off&q=x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim

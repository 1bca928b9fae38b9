#include "search/page_limit.h"

#include "tests/search/page_limit_cases.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

using cases::PageLimitCase;

class ThirtyPerPage : public ::testing::TestWithParam<PageLimitCase> {};

TEST_P(ThirtyPerPage, GivesTheLimitAndTheSlider) {
  EXPECT_EQ(pageLimitFromCount(GetParam().count, 30), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(Table, ThirtyPerPage, ::testing::ValuesIn(cases::kThirtyPerPage),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten images to a page.
class TenPerPage : public ::testing::TestWithParam<PageLimitCase> {};

TEST_P(TenPerPage, GivesTheLimitAndTheSlider) {
  EXPECT_EQ(pageLimitFromCount(GetParam().count, 10), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TenPerPage,
    ::testing::Values(PageLimitCase{"total_9", "9", 1, false, std::nullopt},
                      PageLimitCase{"total_10", "10", 1, false, 1},
                      PageLimitCase{"total_11", "11", 2, true, 2},
                      PageLimitCase{"total_20", "20", 2, true, 2},
                      PageLimitCase{"total_25", "25", 3, true, 3},
                      PageLimitCase{"total_80", "80", 8, true, 8},
                      PageLimitCase{"total_85", "85", 9, true, std::nullopt},
                      PageLimitCase{"separators", "1,234", 124, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim

#include "search/paging_window.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace netskim {

std::ostream& operator<<(std::ostream& out, const PagingWindow& w) {
  return out << w.minimum << "-" << w.maximum << " at " << w.value;
}

namespace {

constexpr int kMostInt = std::numeric_limits<int>::max();

struct Case {
  PagingWindow before;
  std::optional<int> pageLimit;
  PagingWindow expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  out << c.before << " with page limit ";
  return c.pageLimit ? out << *c.pageLimit : out << "none";
}

class MoveCases : public ::testing::TestWithParam<Case> {};

TEST_P(MoveCases, GivesTheNewWindow) {
  const Case& c = GetParam();
  EXPECT_EQ(movePagingWindow(c.before, c.pageLimit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PageLimit100, MoveCases,
    ::testing::Values(Case{{1, 10, 10}, 100, {10, 19, 10}},
                      Case{{10, 19, 19}, 100, {19, 28, 19}},
                      Case{{82, 91, 91}, 100, {91, 100, 91}},
                      Case{{91, 100, 100}, 100, {91, 100, 100}},
                      // Below the maximum the window stays.
                      Case{{1, 10, 5}, 100, {1, 10, 5}}, Case{{10, 19, 10}, 100, {10, 19, 10}}));

INSTANTIATE_TEST_SUITE_P(
    ShortSearches, MoveCases,
    ::testing::Values(Case{{82, 91, 91}, 95, {82, 95, 91}}, Case{{1, 10, 10}, 10, {1, 10, 10}},
                      Case{{1, 10, 10}, 11, {1, 11, 10}}, Case{{1, 10, 10}, 18, {1, 18, 10}},
                      // 19 is not below 10 + 9: the window moves on.
                      Case{{1, 10, 10}, 19, {10, 19, 10}}));

INSTANTIATE_TEST_SUITE_P(
    OddPageLimits, MoveCases,
    ::testing::Values(Case{{1, 10, 10}, std::nullopt, {1, 10, 10}},
                      Case{{1, 10, 10}, -5, {1, 10, 10}}, Case{{1, 10, 10}, 0, {1, 10, 10}},
                      Case{{1, 10, 10}, kMostInt, {10, 19, 10}},
                      Case{{kMostInt - 9, kMostInt, kMostInt}, kMostInt,
                           {kMostInt - 9, kMostInt, kMostInt}},
                      // A page limit that shrank below the page shown pulls the slider down.
                      Case{{1, 10, 10}, 5, {1, 5, 5}}, Case{{10, 19, 19}, 5, {5, 5, 5}}));

}  // namespace
}  // namespace netskim

#include "search/column_fit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <vector>

namespace netskim {
namespace {

struct Case {
  const char* name;
  std::vector<int> widths;
  std::vector<int> minima;
  int across;
  std::vector<int> expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class FitCases : public ::testing::TestWithParam<Case> {};

TEST_P(FitCases, GivesTheWidths) {
  const Case& c = GetParam();
  EXPECT_EQ(fitColumnWidths(c.widths, c.minima, c.across), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, FitCases,
    ::testing::Values(
        // 100 + 200 fit into 400: kept.
        Case{"fitting columns are kept", {100, 200}, {10, 10}, 400, {100, 200}},
        Case{"exactly fitting", {100, 300}, {10, 10}, 400, {100, 300}},
        // 285 + 285 into 560: each x 560/570, whole pixels down.
        Case{"two halves shrink alike", {285, 285}, {50, 50}, 560, {280, 280}},
        // 229 + 607 + 169 = 1005 into 560: each x 560/1005.
        Case{"the file list's designed columns", {229, 607, 169}, {60, 60, 80}, 560,
             {127, 338, 94}},
        // The third would get 300 x 400/600 = 200 < 250: held at 250; the rest share 150 in
        // the proportion 100 : 200.
        Case{"a column held at its minimum", {100, 200, 300}, {10, 10, 250}, 400,
             {50, 100, 250}},
        // 30 widens to 60 first; 60 + 100 fit into 200.
        Case{"a column narrower than its header widens", {30, 100}, {60, 40}, 200, {60, 100}},
        // 30 widens to 60; then 60 + 200 > 200: the second gives way down to 140.
        Case{"widening makes the others give way", {30, 200}, {60, 40}, 200, {60, 140}},
        // The minima alone take more than the list.
        Case{"minima wider than the list", {100, 100}, {150, 120}, 200, {150, 120}},
        Case{"no columns", {}, {}, 100, {}}));

TEST(FitColumns, NeverExceedsTheListWhenTheMinimaFit) {
  for (int across = 100; across <= 1200; across += 37) {
    const std::vector<int> fitted =
        fitColumnWidths({400, 300, 250, 120, 90}, {70, 60, 40, 50, 45}, across);
    const int minimaTotal = 70 + 60 + 40 + 50 + 45;
    if (across >= minimaTotal) {
      EXPECT_LE(std::accumulate(fitted.begin(), fitted.end(), 0), across) << across;
    }
    const std::vector<int> minima = {70, 60, 40, 50, 45};
    for (std::size_t i = 0; i < fitted.size(); ++i) EXPECT_GE(fitted[i], minima[i]) << across;
  }
}

}  // namespace
}  // namespace netskim

#include "search/page_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace netskim {
namespace {

constexpr PagePosition kHuge = std::numeric_limits<PagePosition>::max();
constexpr PagePosition kLowest = std::numeric_limits<PagePosition>::min();

struct FindCase {
  const char* text;
  const char* anchor;
  PagePosition from;
  PagePosition expected;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) {
  return out << '"' << c.text << "\" find \"" << c.anchor << "\" from " << c.from;
}

class FindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCases, GivesTheFirstOccurrenceFromTheStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(PageReader(c.text).find(c.anchor, c.from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindCases,
    ::testing::Values(FindCase{"abcabc", "bc", 1, 2},
                      // An occurrence that begins at the start itself counts.
                      FindCase{"abcabc", "bc", 2, 2}, FindCase{"abcabc", "bc", 3, 5},
                      // Only part of the anchor is left.
                      FindCase{"abcabc", "bc", 6, 0}, FindCase{"abcabc", "x", 1, 0},
                      FindCase{"abcabc", "bc", 7, 0}, FindCase{"abcabc", "bc", kHuge, 0},
                      FindCase{"abcabc", "ab", 0, 1}, FindCase{"abcabc", "ca", kLowest, 3},
                      FindCase{"", "a", 1, 0}, FindCase{"ab", "abc", 1, 0},
                      FindCase{"ABC", "b", 1, 0}, FindCase{"abc", "", 2, 2},
                      FindCase{"abc", "", 4, 0}, FindCase{"", "", 1, 0}));

struct BoundedFindCase {
  const char* text;
  const char* anchor;
  PagePosition from;
  PagePosition before;
  PagePosition expected;
};

std::ostream& operator<<(std::ostream& out, const BoundedFindCase& c) {
  return out << '"' << c.text << "\" find \"" << c.anchor << "\" from " << c.from << " before "
             << c.before;
}

class BoundedFindCases : public ::testing::TestWithParam<BoundedFindCase> {};

TEST_P(BoundedFindCases, FindsOnlyOccurrencesEndingBeforeTheBound) {
  const BoundedFindCase& c = GetParam();
  EXPECT_EQ(PageReader(c.text).find(c.anchor, c.from, c.before), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedFindCases,
    ::testing::Values(BoundedFindCase{"a>b>c", ">", 1, 6, 2},
                      BoundedFindCase{"a>b>c", ">", 1, 3, 2},
                      BoundedFindCase{"a>b>c", ">", 1, 2, 0},
                      BoundedFindCase{"a>b>c", ">", 3, 6, 4},
                      // An occurrence reaching the bound is outside.
                      BoundedFindCase{"xx</a>", "</a>", 1, 6, 0},
                      BoundedFindCase{"xx</a>", "</a>", 1, 7, 3},
                      BoundedFindCase{"xx</a>", "</a>", 1, kHuge, 3},
                      BoundedFindCase{"a>b", ">", 2, 2, 0},
                      BoundedFindCase{"a>b", ">", 3, 1, 0},
                      BoundedFindCase{"a>b", ">", kLowest, kLowest, 0},
                      BoundedFindCase{"a>b", ">", kLowest, kHuge, 2}));

struct FieldCase {
  const char* text;
  PagePosition from;
  PagePosition to;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
  return out << '"' << c.text << "\" field " << c.from << " to " << c.to;
}

class FieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldCases, CutsBetweenClampedPositions) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(PageReader(c.text).field(c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FieldCases,
    ::testing::Values(FieldCase{"abcdef", 2, 4, "bc"}, FieldCase{"abcdef", 1, 7, "abcdef"},
                      FieldCase{"abcdef", 3, 3, ""},
                      // An end before the start gives the empty text.
                      FieldCase{"abcdef", 4, 2, ""}, FieldCase{"abcdef", 0, 3, "ab"},
                      FieldCase{"abcdef", -10, 3, "ab"}, FieldCase{"abcdef", 5, 100, "ef"},
                      FieldCase{"abcdef", 7, 9, ""}, FieldCase{"abcdef", 100, 200, ""},
                      FieldCase{"abcdef", 3, -1, ""}, FieldCase{"", 1, 1, ""},
                      FieldCase{"", kLowest, kHuge, ""},
                      FieldCase{"abcdef", kLowest, kHuge, "abcdef"}));

TEST(PageReader, FieldsAreViewsOfThePage) {
  const std::string_view page = "<p><a href=x>";
  const std::string_view field = PageReader(page).field(12, 13);
  EXPECT_EQ(field, "x");
  EXPECT_EQ(field.data(), page.data() + 11);
}

}  // namespace
}  // namespace netskim

#include "search/page_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace netskim {
namespace {

constexpr PagePosition kHuge = std::numeric_limits<PagePosition>::max();
constexpr std::optional<PagePosition> kNone = std::nullopt;

struct FindCase {
  const char* text;
  const char* anchor;
  PagePosition from;
  std::optional<PagePosition> expected;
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
    ::testing::Values(FindCase{"abcabc", "bc", 0, 1},
                      // An occurrence that begins at the start itself counts.
                      FindCase{"abcabc", "bc", 1, 1}, FindCase{"abcabc", "bc", 2, 4},
                      // Only part of the anchor is left.
                      FindCase{"abcabc", "bc", 5, kNone}, FindCase{"abcabc", "x", 0, kNone},
                      FindCase{"abcabc", "bc", 6, kNone}, FindCase{"abcabc", "bc", kHuge, kNone},
                      FindCase{"abcabc", "ab", 0, 0}, FindCase{"abcabc", "ca", 0, 2},
                      FindCase{"", "a", 0, kNone}, FindCase{"ab", "abc", 0, kNone},
                      FindCase{"ABC", "b", 0, kNone}, FindCase{"abc", "", 1, 1},
                      FindCase{"abc", "", 3, kNone}, FindCase{"", "", 0, kNone}));

struct BoundedFindCase {
  const char* text;
  const char* anchor;
  PagePosition from;
  PagePosition before;
  std::optional<PagePosition> expected;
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
    ::testing::Values(BoundedFindCase{"a>b>c", ">", 0, 5, 1},
                      BoundedFindCase{"a>b>c", ">", 0, 2, 1},
                      BoundedFindCase{"a>b>c", ">", 0, 1, kNone},
                      BoundedFindCase{"a>b>c", ">", 2, 5, 3},
                      // An occurrence reaching past the bound is outside.
                      BoundedFindCase{"xx</a>", "</a>", 0, 5, kNone},
                      BoundedFindCase{"xx</a>", "</a>", 0, 6, 2},
                      BoundedFindCase{"xx</a>", "</a>", 0, kHuge, 2},
                      BoundedFindCase{"a>b", ">", 1, 1, kNone},
                      BoundedFindCase{"a>b", ">", 2, 0, kNone},
                      BoundedFindCase{"a>b", ">", 0, 0, kNone},
                      BoundedFindCase{"a>b", ">", 0, kHuge, 1},
                      BoundedFindCase{"a>b", ">", kHuge, kHuge, kNone}));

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
    ::testing::Values(FieldCase{"abcdef", 1, 3, "bc"}, FieldCase{"abcdef", 0, 6, "abcdef"},
                      FieldCase{"abcdef", 2, 2, ""},
                      // An end before the start gives the empty text.
                      FieldCase{"abcdef", 3, 1, ""}, FieldCase{"abcdef", 0, 2, "ab"},
                      FieldCase{"abcdef", 4, 99, "ef"}, FieldCase{"abcdef", 6, 8, ""},
                      FieldCase{"abcdef", 99, 199, ""}, FieldCase{"abcdef", 2, 0, ""},
                      FieldCase{"", 0, 0, ""}, FieldCase{"", 0, kHuge, ""},
                      FieldCase{"abcdef", 0, kHuge, "abcdef"},
                      FieldCase{"abcdef", kHuge, kHuge, ""}));

TEST(PageReader, FieldsAreViewsOfThePage) {
  const std::string_view page = "<p><a href=x>";
  const std::string_view field = PageReader(page).field(11, 12);
  EXPECT_EQ(field, "x");
  EXPECT_EQ(field.data(), page.data() + 11);
}

TEST(PageReader, StepsBackNoFurtherThanThePageStart) {
  EXPECT_EQ(backFrom(15, 10), 5u);
  EXPECT_EQ(backFrom(10, 10), 0u);
  EXPECT_EQ(backFrom(3, 10), 0u);
}

}  // namespace
}  // namespace netskim

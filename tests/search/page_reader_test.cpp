#include "search/page_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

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

// The reader's find against the plain one of the standard library on the same stretch.
std::optional<PagePosition> plainFind(std::string_view text, std::string_view anchor,
                                      PagePosition from, PagePosition before) {
  before = std::min(before, text.size());
  if (from >= text.size() || before <= from) return kNone;
  const std::size_t at = text.substr(from, before - from).find(anchor);
  if (at == std::string_view::npos) return kNone;
  return from + at;
}

// Pages whose anchors lie on every side of the sixteen characters the search holds at once,
// and pages full of places that match an anchor at its two ends but not between them.
TEST(PageReader, FindsWhereThePlainFindDoesOnShapedPages) {
  for (const std::string_view anchor : {"<b> ", "not found", "&lt;dir&gt;", "<a", "ab"}) {
    for (std::size_t at = 0; at < 70; ++at) {
      for (const char fill : {'x', '<', 'b', ' '}) {
        std::string page(at, fill);
        page += anchor;
        page += std::string(at % 19, fill);
        for (const PagePosition from : {PagePosition{0}, PagePosition{1}, at, at + 1}) {
          EXPECT_EQ(PageReader(page).find(anchor, from), plainFind(page, anchor, from, kHuge))
              << anchor << " at " << at << " from " << from << " in " << page;
          EXPECT_EQ(PageReader(page).find(anchor, from, page.size() - 1),
                    plainFind(page, anchor, from, page.size() - 1))
              << anchor << " at " << at << " before the end in " << page;
        }
      }
    }
  }
  std::string nearMisses;
  for (int i = 0; i < 3000; ++i) nearMisses += i % 2 ? "<bb " : "nox found ";
  for (const std::string_view anchor : {"<b> ", "not found"}) {
    const std::string page = nearMisses + std::string(anchor) + "tail";
    EXPECT_EQ(PageReader(page).find(anchor), nearMisses.size()) << anchor;
    EXPECT_EQ(PageReader(page).find(anchor, 0, page.size() - 5), kNone) << anchor;
  }
}

// Seeded random pages of a few characters, so that anchors and their near misses abound.
TEST(PageReader, FindsWhereThePlainFindDoesOnRandomPages) {
  std::mt19937 random(20270105);
  const std::string_view letters = "<b> a/";
  const auto text = [&](std::size_t size) {
    std::string made;
    for (std::size_t i = 0; i < size; ++i) made += letters[random() % letters.size()];
    return made;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string page = text(random() % (round % 10 == 0 ? 600 : 80));
    const std::string anchor = text(1 + random() % (round % 3 == 0 ? 16 : 5));
    const PagePosition from = random() % (page.size() + 2);
    const PagePosition before = round % 2 ? kHuge : random() % (page.size() + 2);
    ASSERT_EQ(PageReader(page).find(anchor, from, before), plainFind(page, anchor, from, before))
        << '"' << anchor << "\" from " << from << " before " << before << " in \"" << page
        << '"';
  }
}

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

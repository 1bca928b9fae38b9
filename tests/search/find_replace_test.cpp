#include "search/find_replace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace netskim {
namespace {

struct Case {
  const char* source;
  const char* search;
  const char* replacement;
  const char* expected;
};

class ReplaceUntilSettledCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReplaceUntilSettledCases, GivesTheSettledText) {
  const Case& c = GetParam();
  EXPECT_EQ(replaceUntilSettled(c.source, c.search, c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceUntilSettledCases,
    ::testing::Values(
        Case{"two  words", " ", "+", "two++words"},
        Case{"1,234,567", ",", "", "1234567"},
        Case{"anything", "", "x", ""},
        Case{"", "", "", ""},
        Case{"no match here", "<b>", "", "no match here"},
        Case{"a <b>bold</b> word", "<b>", "", "a bold</b> word"},
        Case{"<B>caps</B> stay", "<b>", "", "<B>caps</B> stay"},
        // A "<b>" standing between the "<" and "b>" of another: both go.
        Case{"x<<b>b>y", "<b>", "", "xy"},
        Case{"<<<b>b>b>", "<b>", "", ""},
        // Text that comes together is searched again also for non-empty replacements.
        Case{"aab", "ab", "b", "b"},
        Case{"aaab", "ab", "b", "b"},
        Case{"http%3A%2F%2Fhost%2Fa", "%3A", ":", "http:%2F%2Fhost%2Fa"},
        // A replacement equal to the search text returns the source.
        Case{"a-b-c", "-", "-", "a-b-c"},
        // A replacement that holds the search text would never settle: a plain replace-all.
        Case{"a redir b redir", "redir", "xredirx", "a xredirx b xredirx"},
        Case{"redirredir", "redir", "redir2", "redir2redir2"}));

TEST(ReplaceFirst, ReplacesOnlyTheFirst) {
  EXPECT_EQ(replaceFirst("a-b-c", "-", "+"), "a+b-c");
  EXPECT_EQ(replaceFirst("abc", "x", "+"), "abc");
  EXPECT_EQ(replaceFirst("abc", "", "+"), "+abc");
  EXPECT_EQ(replaceFirst("", "", "+"), "");
  EXPECT_EQ(replaceFirst("end-", "-", ""), "end");
}

TEST(ReplaceAll, ReplacesEachOccurrenceOfTheSourceOnce) {
  // "bbaa" for "ab" would rebuild "ab" for ever; replaced once, it cannot.
  EXPECT_EQ(replaceAll("aab", "ab", "bbaa"), "abbaa");
  EXPECT_EQ(replaceAll("/redir?a=redir", "redir", "x/redir"), "/x/redir?a=x/redir");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
}

// The one-pass routine must give exactly what repeating replaceFirst from the start
// gives. Small alphabets make overlaps and text that comes together frequent.
TEST(ReplaceUntilSettled, MatchesRepeatedFirstReplacement) {
  std::mt19937 random(20261218);
  const std::string alphabet = "ab<>";
  auto text = [&](size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& ch : s) ch = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string source = text(24);
    std::string search = text(4);
    if (search.empty()) search = "a";
    const std::string replacement = text(3);
    if (replacement.find(search) != std::string::npos) continue;

    std::string expected = source;
    for (;;) {
      std::string next = replaceFirst(expected, search, replacement);
      if (next == expected) break;
      expected = std::move(next);
    }
    ASSERT_EQ(replaceUntilSettled(source, search, replacement), expected)
        << "source '" << source << "' search '" << search << "' replacement '"
        << replacement << "'";
  }
}

}  // namespace
}  // namespace netskim

#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netskim {
namespace {

using namespace std::string_view_literals;

struct FindCase {
  std::string_view name;
  std::string_view text;
  std::string_view section;
  std::string_view key;
  std::optional<std::string_view> expected;
};

class FindProfileValueCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindProfileValueCases, FindsTheValueTheFormatGives) {
  const FindCase& c = GetParam();
  EXPECT_EQ(findProfileValue(c.text, c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindProfileValueCases,
    ::testing::Values(
        FindCase{"Plain", "[ProxyHost]\nValue=proxy.local\n", "ProxyHost", "Value", "proxy.local"},
        FindCase{"NamesIgnoreCase", "[proxyhost]\nVALUE=x\n", "PROXYHOST", "value", "x"},
        FindCase{"BlanksAroundKeyAndValueDropped", "[S]\n \t Value \t= a b c \t\n", "S", "Value",
                 "a b c"},
        FindCase{"BlanksAroundAskedNamesDropped", "[S]\nValue=x\n", " S ", " Value ", "x"},
        FindCase{"CrLfLines", "[S]\r\nValue=x\r\nOther=y\r\n", "S", "Value", "x"},
        FindCase{"NoTrailingNewline", "[S]\nValue=last", "S", "Value", "last"},
        FindCase{"ValueRunsToTheEndOfTheLine", "[S]\nValue=a=b ; not a comment\n", "S", "Value",
                 "a=b ; not a comment"},
        FindCase{"QuotesKept", "[S]\nValue=\"quoted\"\n", "S", "Value", "\"quoted\""},
        FindCase{"EmptyValue", "[S]\nValue=\n", "S", "Value", ""},
        FindCase{"FirstOfTwoKeys", "[S]\nValue=1\nvalue=2\n", "S", "Value", "1"},
        FindCase{"HeaderWithTextAfterIt", "[ S ] ; note\nValue=x\n", "S", "Value", "x"},
        FindCase{"NulEndsTheLine", "[S]\nValue=ab\0cd\n"sv, "S", "Value", "ab"},
        FindCase{"KeyInAnotherSection", "[A]\nValue=a\n[B]\nOther=b\n", "B", "Value",
                 std::nullopt},
        FindCase{"OnlyTheFirstSectionOfAName", "[S]\nA=1\n[T]\n[s]\nB=2\n", "S", "B",
                 std::nullopt},
        FindCase{"KeyOutsideAnySection", "Value=x\n[S]\n", "S", "Value", std::nullopt},
        FindCase{"CommentIsNoKey", "[S]\n;Value=x\n", "S", ";Value", std::nullopt},
        FindCase{"LineWithoutEqualsIsNoValue", "[S]\nValue\n", "S", "Value", std::nullopt},
        FindCase{"BracketWithoutCloseIsNoHeader", "[S]\n[T\nValue=x\n", "S", "Value", "x"},
        FindCase{"EmptySectionNameAddressesNothing", "[]\nValue=x\n", "", "Value",
                 std::nullopt},
        FindCase{"EmptyKeyAddressesNothing", "[S]\n=x\n", "S", "", std::nullopt},
        FindCase{"EmptyText", "", "S", "Value", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntriesCase {
  std::string_view name;
  std::string_view text;
  std::string_view section;
  std::vector<std::string> expected;
};

class ProfileSectionEntriesCases : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ProfileSectionEntriesCases, ListsEntriesInFileOrder) {
  const EntriesCase& c = GetParam();
  EXPECT_EQ(profileSectionEntries(c.text, c.section), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileSectionEntriesCases,
    ::testing::Values(
        EntriesCase{"InOrder", "[S]\nb = 2\na=1\n[T]\nc=3\n", "s", {"b=2", "a=1"}},
        EntriesCase{"CommentsAndBlanksLeftOut", "[S]\n; note\n\nk=v\n\n", "S", {"k=v"}},
        EntriesCase{"BareEntryIsItsText", "[S]\n  just text  \nk=v\n", "S", {"just text", "k=v"}},
        EntriesCase{"KeylessEntryLeftOut", "[S]\n=orphan\nk=v\n", "S", {"k=v"}},
        EntriesCase{"SectionWithoutKeys", "[S]\n[T]\nk=v\n", "S", {}},
        EntriesCase{"AbsentSection", "[T]\nk=v\n", "S", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileSectionNames, EverySectionInFileOrder) {
  const std::vector<std::string_view> expected = {"Zeta", "alpha", "Mid", "zeta"};
  EXPECT_EQ(profileSectionNames("k=outside\n[Zeta]\n[alpha]\nx=1\n[]\n[Mid]\n[zeta]"), expected);
  EXPECT_TRUE(profileSectionNames("no sections\n=here\n").empty());
}

struct WriteValueCase {
  std::string_view name;
  std::string_view text;
  std::string_view section;
  std::string_view key;
  std::string_view value;
  std::string_view expected;
};

class WithProfileValueCases : public ::testing::TestWithParam<WriteValueCase> {};

TEST_P(WithProfileValueCases, ChangesOnlyTheKeyLine) {
  const WriteValueCase& c = GetParam();
  const std::string written = withProfileValue(c.text, c.section, c.key, c.value);
  EXPECT_EQ(written, c.expected);
  EXPECT_EQ(findProfileValue(written, c.section, c.key), trimProfileBlanks(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithProfileValueCases,
    ::testing::Values(
        WriteValueCase{"NewFile", "", "ProxySwitch", "Value", "on", "[ProxySwitch]\nValue=on\n"},
        WriteValueCase{"ReplaceKeepsEveryOtherLine",
                       "; settings\n[A]\n  value = old  \nz=1\n\n[B]\nValue=b\n", "a", "VALUE",
                       "new", "; settings\n[A]\nvalue=new\nz=1\n\n[B]\nValue=b\n"},
        WriteValueCase{"ReplaceKeepsTheCrLf", "[A]\r\nValue=old\r\n[B]\r\n", "A", "Value", "new",
                       "[A]\r\nValue=new\r\n[B]\r\n"},
        WriteValueCase{"ReplaceLastLineWithoutBreak", "[A]\nValue=old", "A", "Value", "new",
                       "[A]\nValue=new"},
        WriteValueCase{"NewKeyAfterTheLastEntry", "[A]\nx=1\n\n; about B\n[B]\n", "A", "Value",
                       "v", "[A]\nx=1\nValue=v\n\n; about B\n[B]\n"},
        WriteValueCase{"NewKeyUnderAnEmptySection", "[A]\n[B]\n", "A", "Value", "v",
                       "[A]\nValue=v\n[B]\n"},
        WriteValueCase{"NewKeyAfterHeaderWithoutBreak", "x=1\n[A]", "A", "Value", "v",
                       "x=1\n[A]\nValue=v"},
        WriteValueCase{"NewSectionAtTheEnd", "[A]\nx=1", "B", "Value", "v",
                       "[A]\nx=1\n[B]\nValue=v\n"},
        WriteValueCase{"NewSectionTakesTheCrLf", "[A]\r\nx=1\r\n", "B", "Value", "v",
                       "[A]\r\nx=1\r\n[B]\r\nValue=v\r\n"},
        WriteValueCase{"BlanksOfTheValueDropped", "", "S", "Value", "  v  ", "[S]\nValue=v\n"},
        WriteValueCase{"EmptyValue", "[S]\nValue=x\n", "S", "Value", "", "[S]\nValue=\n"},
        WriteValueCase{"BareLineIsNotReplaced", "[S]\nValue\n", "S", "Value", "v",
                       "[S]\nValue\nValue=v\n"},
        WriteValueCase{"KeyOutsideSectionsLeftAlone", "Value=x\n", "S", "Value", "v",
                       "Value=x\n[S]\nValue=v\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteSectionCase {
  std::string_view name;
  std::string_view text;
  std::string_view section;
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  std::string_view expected;
};

class WithProfileSectionCases : public ::testing::TestWithParam<WriteSectionCase> {};

TEST_P(WithProfileSectionCases, ReplacesOnlyTheSectionsEntries) {
  const WriteSectionCase& c = GetParam();
  EXPECT_EQ(withProfileSection(c.text, c.section, c.entries), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithProfileSectionCases,
    ::testing::Values(
        WriteSectionCase{"NewFile", "", "S", {{"a", "1"}, {"b", "2"}}, "[S]\na=1\nb=2\n"},
        WriteSectionCase{"ReplacesWhereTheFirstEntryStood",
                         "[T]\nt=0\n[S]\n; head\nold=1\nbare\n; tail\nold2=2\n\n[U]\nu=9\n", "s",
                         {{"a", "1"}, {"b", "2"}},
                         "[T]\nt=0\n[S]\n; head\na=1\nb=2\n; tail\n\n[U]\nu=9\n"},
        WriteSectionCase{"EmptySectionGetsEntriesAfterHeader", "[S]\n; c\n[U]\n", "S",
                         {{"a", "1"}}, "[S]\na=1\n; c\n[U]\n"},
        WriteSectionCase{"HeaderAtTheEndWithoutBreak", "[S]", "S", {{"a", "1"}}, "[S]\na=1\n"},
        WriteSectionCase{"NoEntriesEmptiesTheSection", "[S]\na=1\n[U]\n", "S", {}, "[S]\n[U]\n"},
        WriteSectionCase{"NoEntriesForAnAbsentSectionChangeNothing", "[U]", "S", {}, "[U]"},
        WriteSectionCase{"SameKeyTwiceKept", "", "S", {{"a", "1"}, {"a", "2"}},
                         "[S]\na=1\na=2\n"},
        WriteSectionCase{"CrLfFile", "[S]\r\nold=1\r\n", "S", {{"a", "1"}}, "[S]\r\na=1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WritableCase {
  std::string_view text;
  bool section;
  bool key;
  bool value;
};

class WritableCases : public ::testing::TestWithParam<WritableCase> {};

TEST_P(WritableCases, RefusesWhatWouldNotReadBack) {
  const WritableCase& c = GetParam();
  EXPECT_EQ(isWritableSectionName(c.text), c.section);
  EXPECT_EQ(isWritableKey(c.text), c.key);
  EXPECT_EQ(isWritableValue(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, WritableCases,
                         ::testing::Values(WritableCase{"Value", true, true, true},
                                           WritableCase{"", false, false, true},
                                           WritableCase{"  ", false, false, true},
                                           WritableCase{"a]b", false, true, true},
                                           WritableCase{"a=b", true, false, true},
                                           WritableCase{"[a", true, false, true},
                                           WritableCase{";a", true, false, true},
                                           WritableCase{"a\nb", false, false, false},
                                           WritableCase{"a\rb", false, false, false},
                                           WritableCase{"a\0b"sv, false, false, false}));

}  // namespace
}  // namespace netskim

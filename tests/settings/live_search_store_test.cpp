/*
 * Runs LiveSearchStore on a real file in a temporary directory, checking the address and its
 * length limit, the search options, and what is reported for values or a file that cannot be read.
 * The fixture builds a store on that directory before each test. Tests fill the file directly or
 * through the store, then compare the result of stored() or the file's own bytes. The tables give
 * each row its own named test, and the last test checks the language code rule without a store.
 */
#include "settings/live_search_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_directory.h"

namespace netskim {
namespace {

// An address of `length` characters, as the Live Search dialog stores one.
std::string addressOf(std::size_t length) {
  std::string address = "http://127.0.0.1:8888/searx/?pad=";
  // The prefix has 33 characters, so a length of 254 adds 221 letters; a length below 33 would cut
  // the prefix itself. A shorter address is always the start of a longer one, which the cases for
  // cut addresses rely on.
  address.resize(length, 'a');
  return address;
}

class LiveSearchStoreTest : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    // This override replaces the base set-up, so it has to call it, and does so before asking for
    // a path in the directory.
    TempDirectoryTest::SetUp();
    store_.emplace(pathOf(""));
  }
  std::string file() const { return store_->filePath(); }

  // Empty until SetUp has run, because the path is not asked for earlier; file() and the tests
  // dereference it unchecked.
  std::optional<LiveSearchStore> store_;
};

class KeptLengths : public LiveSearchStoreTest,
                    public ::testing::WithParamInterface<std::size_t> {};

// Every address up to the longest kept reads back whole, past the 254 characters of the
// proxy's values.
TEST_P(KeptLengths, ReadBackWhole) {
  const std::string address = addressOf(GetParam());
  ASSERT_EQ(store_->write(address), std::nullopt);
  // A second store on the same directory does the reading, so the address must have come from the
  // file and not from memory held by store_.
  const LiveSearchStore::Stored stored = LiveSearchStore(pathOf("")).stored();
  EXPECT_EQ(stored.address, address);
  EXPECT_FALSE(stored.tooLong);
  EXPECT_EQ(stored.readError, "");
}

// The lengths step over 254 one at a time and end at the limit itself. They must stay distinct, as
// the test names are made from them and GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Table, KeptLengths,
                         ::testing::Values(std::size_t{254}, std::size_t{255}, std::size_t{256},
                                           std::size_t{1000},
                                           LiveSearchStore::kLongestInstance),
                         [](const auto& info) { return "Length" + std::to_string(info.param); });

TEST_F(LiveSearchStoreTest, ALongerAddressIsNotWritten) {
  const std::string kept = addressOf(300);
  ASSERT_EQ(store_->write(kept), std::nullopt);
  const std::string before = readFile(file());
  // One character past the limit is refused. The expected message spells out 2000, so a change to
  // kLongestInstance has to change this text too.
  EXPECT_EQ(store_->write(addressOf(LiveSearchStore::kLongestInstance + 1)),
            "The address is longer than the 2000 characters that live search keeps.");
  EXPECT_EQ(readFile(file()), before);
}

struct StoredCase {
  const char* name;
  // Empty means that no file is made, so a row cannot stand for a file that exists but is empty.
  std::string content;  // of the settings file; none without it
  struct {
    std::string address;
    bool tooLong = false;
    std::string readError;
  } expected;
};

class StoredCases : public LiveSearchStoreTest,
                    public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredCases, SayWhatTheFileHolds) {
  const StoredCase& c = GetParam();
  if (!c.content.empty()) writeFile(file(), c.content);
  const LiveSearchStore::Stored stored = store_->stored();
  EXPECT_EQ(stored.address, c.expected.address);
  EXPECT_EQ(stored.tooLong, c.expected.tooLong);
  EXPECT_EQ(stored.readError, c.expected.readError);
}

// "Kept" shows the blanks around a value dropped. In the two long rows 5000 and 2001 characters
// both come back as the first 2000 with tooLong set and no read error; the second also ends
// without a line break.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredCases,
    ::testing::Values(
        StoredCase{"NoFile", "", {}},
        StoredCase{"Off", "[LiveSearch]\r\nValue=\r\n", {}},
        StoredCase{"OtherSectionsOnly", "[ProxyHost]\r\nValue=http://proxy.test/\r\n", {}},
        StoredCase{"Kept", "[LiveSearch]\r\nValue= http://searx.test/ \r\n",
                   {"http://searx.test/", false, ""}},
        // Put there by hand or by another program: not read whole, and said so.
        StoredCase{"TooLong", "[LiveSearch]\r\nValue=" + addressOf(5000) + "\r\n",
                   {addressOf(LiveSearchStore::kLongestInstance), true, ""}},
        StoredCase{"OneTooLong",
                   "[LiveSearch]\nValue=" + addressOf(LiveSearchStore::kLongestInstance + 1),
                   {addressOf(LiveSearchStore::kLongestInstance), true, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveSearchStoreTest, AFileThatCannotBeReadIsSaidSo) {
  // A directory in the file's place exists but cannot be read as a file, which gives EISDIR
  // whichever user runs the test.
  std::filesystem::create_directory(file());
  const LiveSearchStore::Stored stored = store_->stored();
  EXPECT_EQ(stored.address, "");
  EXPECT_EQ(stored.readError, std::strerror(EISDIR));
}

using TimeRange = LiveSearchOptions::TimeRange;
using SafeSearch = LiveSearchOptions::SafeSearch;

struct OptionsCase {
  const char* name;
  std::string section;  // the lines of [LiveSearch] after its name
  LiveSearchOptions expected;
  // Pairs of key and value as found in the file, compared in order: Language comes before
  // TimeRange in the row that has both.
  std::vector<std::pair<std::string, std::string>> unreadable;
};

class OptionsCases : public LiveSearchStoreTest,
                     public ::testing::WithParamInterface<OptionsCase> {};

// Each option is read from its own key; one that cannot be read back is at its default and
// named with the value it holds, the others read all the same.
TEST_P(OptionsCases, ReadEachOptionOrSayWhyNot) {
  const OptionsCase& c = GetParam();
  writeFile(file(), "[LiveSearch]\r\n" + c.section);
  const LiveSearchStore::Stored stored = store_->stored();
  EXPECT_EQ(stored.options, c.expected);
  EXPECT_EQ(stored.unreadable, c.unreadable);
}

// An empty value counts as the default and is not reported. Words match exactly, so "Week" is
// unreadable where "month" is read, and the valid SafeSearch after two unreadable keys still takes
// effect.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsCases,
    ::testing::Values(
        OptionsCase{"None", "Value=http://searx.test/\r\n", {}, {}},
        OptionsCase{"Empty", "Language=\r\nTimeRange=\r\nSafeSearch=\r\n", {}, {}},
        OptionsCase{"Each",
                    "Language=en-US\r\nTimeRange=month\r\nSafeSearch=moderate\r\n",
                    {"en-US", TimeRange::Month, SafeSearch::Moderate},
                    {}},
        OptionsCase{"SafeSearchOff", "SafeSearch=off\r\n", {"", TimeRange::Any, SafeSearch::Off},
                    {}},
        OptionsCase{"Unreadable",
                    "Language=de_DE\r\nTimeRange=Week\r\nSafeSearch=strict\r\n",
                    {"", TimeRange::Any, SafeSearch::Strict},
                    {{"Language", "de_DE"}, {"TimeRange", "Week"}}},
        OptionsCase{"ANumberForSafeSearch", "SafeSearch=2\r\nTimeRange=day\r\n",
                    {"", TimeRange::Day, SafeSearch::InstanceDefault},
                    {{"SafeSearch", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The options are written as keys of their own beside the address, every other line kept.
TEST_F(LiveSearchStoreTest, WritesTheOptionsBesideTheAddress) {
  writeFile(file(), "; kept\r\n[ProxyHost]\r\nValue=proxy.test\r\n[LiveSearch]\r\n"
                    "Value=http://searx.test/\r\n");
  ASSERT_EQ(store_->writeOptions({"fr", TimeRange::Year, SafeSearch::Off}), std::nullopt);
  EXPECT_EQ(readFile(file()),
            "; kept\r\n[ProxyHost]\r\nValue=proxy.test\r\n[LiveSearch]\r\n"
            "Value=http://searx.test/\r\nLanguage=fr\r\nTimeRange=year\r\nSafeSearch=off\r\n");
  const LiveSearchStore::Stored stored = store_->stored();
  EXPECT_EQ(stored.address, "http://searx.test/");
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(stored.options, (LiveSearchOptions{"fr", TimeRange::Year, SafeSearch::Off}));
  // Writing the defaults over set options must undo them, and what is left in the file must not
  // read back as unreadable.
  ASSERT_EQ(store_->writeOptions({}), std::nullopt);
  EXPECT_EQ(store_->stored().options, LiveSearchOptions{});
  EXPECT_TRUE(store_->stored().unreadable.empty());
}

TEST(LanguageCodes, AreTwoOrThreeLettersAndTheirParts) {
  // Digits may stand in a later part, as in "es-419". The code is streamed so that a failure names
  // the one that broke the loop.
  for (const char* code : {"de", "en-US", "zh-Hant-TW", "gsw", "es-419", "all"})
    EXPECT_TRUE(isLanguageCode(code)) << code;
  // Refused here are a first part of one or four letters or with a digit, empty parts, a later
  // part of one or nine letters, and other separators. The last code has parts of 2, 2, 8, 8, 8
  // and 4 characters, 37 in all with the hyphens.
  for (const char* code : {"", "d", "deut", "de_DE", "de-", "-de", "de--US", "en-U", "d3",
                           "en-ABCDEFGHI", "de US", "de&x=1",
                           "en-US-abcdefgh-abcdefgh-abcdefgh-abcd"})
    EXPECT_FALSE(isLanguageCode(code)) << code;
}

}  // namespace
}  // namespace netskim

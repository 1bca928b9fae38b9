// The search history's file: what a search adds, the text it is written as, and what is read
// back from whatever a file holds.
#include "settings/search_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace netskim {
namespace {

using Entries = std::vector<std::string>;
const std::string kHead = "Netskim search history 1\n";

TEST(SearchHistory, ASearchGoesFirstAndAnEqualOlderOneGoes) {
  SearchHistory history;
  EXPECT_TRUE(history.add("Text1", "debian"));
  EXPECT_TRUE(history.add("Text1", "qt"));
  EXPECT_TRUE(history.add("Text10", "editor"));
  EXPECT_TRUE(history.add("Text1", "debian"));
  // The same search again changes nothing, so nothing is written.
  EXPECT_FALSE(history.add("Text1", "debian"));
  EXPECT_EQ(history.entries("Text1"), (Entries{"debian", "qt"}));
  EXPECT_EQ(history.entries("Text10"), (Entries{"editor"}));
  EXPECT_EQ(history.entries("Text4"), Entries{});
}

TEST(SearchHistory, ABoxKeepsItsLatestEntries) {
  SearchHistory history;
  for (std::size_t i = 0; i < SearchHistory::kEntriesPerBox + 5; ++i)
    history.add("Text1", "search " + std::to_string(i));
  const Entries& kept = history.entries("Text1");
  ASSERT_EQ(kept.size(), SearchHistory::kEntriesPerBox);
  EXPECT_EQ(kept.front(), "search 204");
  EXPECT_EQ(kept.back(), "search 5");
}

TEST(SearchHistory, RefusesWhatCouldNotBeReadBack) {
  SearchHistory history;
  EXPECT_FALSE(history.add("Text1", ""));
  EXPECT_FALSE(history.add("Text1", std::string(SearchHistory::kLongestEntry + 1, 'a')));
  EXPECT_FALSE(history.add("Text1", "caf\xe9"));
  EXPECT_FALSE(history.add("Text 1", "a"));
  EXPECT_FALSE(history.add("", "a"));
  EXPECT_TRUE(history.add("Text1", std::string(SearchHistory::kLongestEntry, 'a')));
}

// Every entry reads back as it was, also those holding the file's own marks.
TEST(SearchHistory, ReadsBackWhatItWrites) {
  SearchHistory history;
  history.keeping = false;
  const Entries odd = {"tab\there", "line\nend", "cr\rlf", "back\\slash", "\\t", "日本 café",
                       "Text1\tinjected", " blanks "};
  for (auto entry = odd.rbegin(); entry != odd.rend(); ++entry) history.add("Text1", *entry);
  history.add("Text4", "http://a.test/");
  const std::string text = formatSearchHistory(history);
  EXPECT_TRUE(text.starts_with(kHead + "keep\tno\nText1\ttab\\there\nText1\tline\\nend\n"))
      << text;
  const SearchHistory read = parseSearchHistory(text);
  EXPECT_FALSE(read.keeping);
  EXPECT_EQ(read.entries("Text1"), odd);
  EXPECT_EQ(read.entries("Text4"), (Entries{"http://a.test/"}));
  EXPECT_EQ(formatSearchHistory(read), text);
}

struct HostileFile {
  const char* name;
  std::string text;
  bool keeping;
  Entries text1;
};

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, ReadSafely) {
  const HostileFile& file = GetParam();
  const SearchHistory read = parseSearchHistory(file.text);
  EXPECT_EQ(read.keeping, file.keeping);
  EXPECT_EQ(read.entries("Text1"), file.text1);
  EXPECT_LE(read.boxes.size(), SearchHistory::kBoxes);
  for (const SearchHistory::Box& box : read.boxes)
    EXPECT_LE(box.entries.size(), SearchHistory::kEntriesPerBox);
}

std::string manyBoxes() {
  std::string text = kHead;
  for (int i = 0; i < 40; ++i) text += "Box" + std::to_string(i) + "\tx\n";
  return text + "Text1\tlate\n";
}

std::string manyEntries() {
  std::string text = kHead;
  for (int i = 0; i < 1000; ++i) text += "Text1\te" + std::to_string(i) + "\n";
  return text;
}

Entries firstEntries(std::size_t count) {
  Entries entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back("e" + std::to_string(i));
  return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileFiles,
    ::testing::Values(
        HostileFile{"Empty", "", true, {}},
        HostileFile{"HeadOnly", kHead, true, {}},
        HostileFile{"NotAHistoryFile", "[ProxySwitch]\nText1\ta\n", true, {}},
        HostileFile{"HeadWithoutLineEnd", "Netskim search history 1", true, {}},
        HostileFile{"OtherVersion", "Netskim search history 2\nText1\ta\n", true, {}},
        HostileFile{"CrLf", kHead.substr(0, kHead.size() - 1) + "\r\nkeep\tno\r\nText1\ta\r\n",
                    false, {"a"}},
        HostileFile{"KeepOddValue", kHead + "keep\tmaybe\nkeep\t\nText1\ta\n", true, {"a"}},
        HostileFile{"LinesWithoutTab", kHead + "Text1\n\n\t\nText1 a\nText1\tb\n", true, {"b"}},
        HostileFile{"EmptyEntry", kHead + "Text1\t\nText1\tb\n", true, {"b"}},
        HostileFile{"RawTabInEntry", kHead + "Text1\ta\tb\nText1\tc\n", true, {"c"}},
        HostileFile{"StrayBackslash", kHead + "Text1\ta\\\nText1\t\\q\nText1\tc\n", true, {"c"}},
        HostileFile{"NotUtf8", kHead + "Text1\tcaf\xe9\nText1\t\xed\xa0\x80\nText1\tc\n", true,
                    {"c"}},
        HostileFile{"Nul", kHead + std::string("Text1\ta\0b\n", 10), true,
                    {std::string("a\0b", 3)}},
        HostileFile{"Duplicates", kHead + "Text1\ta\nText1\tb\nText1\ta\n", true, {"a", "b"}},
        HostileFile{"OddBoxName", kHead + "Te/xt1\ta\n" + std::string(65, 'T') + "\ta\n", true,
                    {}},
        HostileFile{"TooLongEntry",
                    kHead + "Text1\t" + std::string(SearchHistory::kLongestEntry + 1, 'a') +
                        "\nText1\tb\n",
                    true, {"b"}},
        HostileFile{"TooManyBoxes", manyBoxes(), true, {}},
        HostileFile{"TooManyEntries", manyEntries(), true,
                    firstEntries(SearchHistory::kEntriesPerBox)}),
    [](const auto& info) { return std::string(info.param.name); });

class SearchHistoryFileTest : public testing::TempDirectoryTest {};

TEST_F(SearchHistoryFileTest, KeepsToAFileOfItsOwn) {
  EXPECT_EQ(searchHistoryFilePath(pathOf("")), pathOf("SearchHistory.txt"));
  SearchHistory history;
  history.add("Text1", "debian");
  ASSERT_EQ(writeSearchHistoryFile(searchHistoryFilePath(pathOf("")), history), 0);
  EXPECT_EQ(readSearchHistoryFile(pathOf("SearchHistory.txt")).entries("Text1"),
            (Entries{"debian"}));
  // Only the file itself: nothing stays beside it.
  EXPECT_EQ(entryCount(), 1u);
}

TEST_F(SearchHistoryFileTest, AFileItCannotUseReadsAsEmpty) {
  EXPECT_TRUE(readSearchHistoryFile(pathOf("missing")).boxes.empty());
  EXPECT_TRUE(readSearchHistoryFile(pathOf("")).boxes.empty());
  // Larger than any the program writes: not read at all.
  std::string large = kHead + "Text1\ta\n";
  large.resize(kLargestSearchHistoryFile + 1, '\n');
  writeFile(pathOf("large"), large);
  EXPECT_TRUE(readSearchHistoryFile(pathOf("large")).boxes.empty());
}

}  // namespace
}  // namespace netskim

#include "tools/demo-sites/corpus.h"

#include <gtest/gtest.h>

#include <set>

namespace netskim::demo {
namespace {

struct ParseCase {
  const char* label;
  std::string_view text;
  std::vector<Entry> expected;
};

class ParseCorpusTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCorpusTest, KeepsWellFormedLinesOnly) {
  EXPECT_EQ(parseCorpus(GetParam().text).entries, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCorpusTest,
    ::testing::Values(
        ParseCase{"plain", "bash\thttps://a.org/\tshell\n", {{"bash", "https://a.org/", "shell"}}},
        ParseCase{"crlf_and_no_final_newline", "a\thttp://a/\tx y\r\nb\thttp://b/\tz",
                  {{"a", "http://a/", "x y"}, {"b", "http://b/", "z"}}},
        ParseCase{"comments_and_blank_lines", "# name\taddress\tsummary\n\n\na\thttp://a/\tx\n",
                  {{"a", "http://a/", "x"}}},
        ParseCase{"too_few_or_many_fields", "a\thttp://a/\nb\thttp://b/\tx\textra\n", {}},
        ParseCase{"empty_field", "a\t\tx\n\thttp://a/\tx\na\thttp://a/\t\n", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ParseCorpusTest, MissingFileGivesEmptyCorpus) {
  EXPECT_TRUE(loadCorpus("/nonexistent/corpus.tsv").entries.empty());
}

// The result page writes addresses unquoted and titles up to "</a>": anything in the bundled
// corpus that could bend that layout would make the program read a wrong page.
TEST(BundledCorpusTest, HoldsEnoughEntriesThatFitTheResultLayout) {
  const Corpus& corpus = bundledCorpus();
  ASSERT_GE(corpus.entries.size(), 300u);
  ASSERT_LE(corpus.entries.size(), 600u);
  std::set<std::string> addresses;
  for (const Entry& entry : corpus.entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(entry.address.starts_with("http://") || entry.address.starts_with("https://"));
    EXPECT_EQ(entry.address.find_first_of(" <>\"'"), std::string::npos);
    EXPECT_EQ(entry.address.find("&e="), std::string::npos);
    EXPECT_EQ(entry.description.find_first_of("<>&"), std::string::npos);
    EXPECT_EQ(entry.name.find_first_of("<>&"), std::string::npos);
    for (const char c : entry.name + entry.address + entry.description) {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "byte " << static_cast<int>(c);
    }
    EXPECT_TRUE(addresses.insert(entry.address).second) << "address twice: " << entry.address;
  }
}

}  // namespace
}  // namespace netskim::demo

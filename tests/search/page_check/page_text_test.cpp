#include "search/page_check/page_text.h"

#include "tests/search/page_check/page_text_reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace netskim {
namespace {

struct TextCase {
  const char* name;
  std::string body;
  std::string text;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class PageTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(PageTextCases, RemovesQuotesAndTags) {
  EXPECT_EQ(pageText(GetParam().body), GetParam().text);
  EXPECT_EQ(reference::pageText(GetParam().body), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageTextCases,
    ::testing::Values(
        TextCase{"tags_and_quotes", "<p class=\"a\">Say \"hi\"</p>", "Say hi"},
        // Only the tag's text goes: what stands between tags stays, script and title too.
        TextCase{"script_and_title",
                 "<html><title>Cat page</title><script>var dog = 1;</script><body>x</body>",
                 "Cat pagevar dog = 1;x"},
        TextCase{"attribute_text_goes", "<a href=/cat.html>dog</a>", "dog"},
        // A removal brings "<" and "b>" together: that tag goes as well.
        TextCase{"brought_together", "a<b>x<<b>b>y", "axy"},
        // A tag holding a second "<" is its text up to the first ">".
        TextCase{"second_less_than", "a<x<y>b<y>c", "abc"},
        TextCase{"lone_less_than", "3 < 4 and 5 > 2", "3  2"},
        TextCase{"no_closing", "a <b c", "a <b c"},
        TextCase{"only_greater", "a > b", "a > b"},
        // Nothing but tags: the body as it came, its quotes and tags kept.
        TextCase{"only_tags", "<p class=\"x\"></p>", "<p class=\"x\"></p>"},
        TextCase{"only_quotes", "\"\"", "\"\""},
        TextCase{"empty", "", ""},
        // Every copy of a tag goes, wherever it stands.
        TextCase{"repeated_tags", "<b>1</b>2<b>3</b>", "123"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes that make an index of the occurrences slow or wrong, small enough for the
// literal repetition: each is checked against it for a range of sizes.
struct ShapeCase {
  const char* name;
  std::string (*page)(int size);
};

std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }

class PageTextShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PageTextShapes, GiveTheLiteralRepetitionsResult) {
  for (int size = 1; size <= 40; size += 3) {
    const std::string page = GetParam().page(size);
    ASSERT_EQ(pageText(page), reference::pageText(page)) << "size " << size << ": " << page;
  }
}

std::string numbered(const char* before, int n, const char* after) {
  return before + std::to_string(n) + after;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PageTextShapes,
    ::testing::Values(
        // Distinct tags that share their last tag, and that last tag alone first: an
        // occurrence of a tag may start at any "<" of a stretch ("<x>" in "<a1 <x>").
        ShapeCase{"shared_last_tag",
                  [](int size) {
                    std::string page;
                    for (int i = 0; i < size; ++i)
                      page += numbered("word ", i, numbered(" <a", i, " <x> more text ").c_str());
                    return page;
                  }},
        ShapeCase{"last_tag_alone_first",
                  [](int size) {
                    std::string page = "<x>";
                    for (int i = 0; i < size; ++i)
                      page += numbered("word ", i, numbered(" <a", i, " <x> more text ").c_str());
                    return page;
                  }},
        // A leftover rich in "<" that every tag carries one stretch on ("zz<q...<q" through
        // "<b1>" ... "<bN>"), and a tag that then takes part of it ("<q<q<bN>").
        ShapeCase{"carried_leftover",
                  [](int size) {
                    std::string tags, page;
                    for (int i = 0; i < size; ++i) tags += numbered("<b", i, ">");
                    page = tags + "zz";
                    for (int i = 0; i < size; ++i) page += "<q";
                    return page + tags;
                  }},
        ShapeCase{"carried_leftover_taken_in_part",
                  [](int size) {
                    std::string tags, page;
                    for (int i = 0; i < size; ++i) tags += numbered("<b", i, ">");
                    page = tags + numbered("<q<q<b", size, ">") + "zz";
                    for (int i = 0; i < size; ++i) page += "<q";
                    return page + tags + numbered("<b", size, ">");
                  }},
        // Joined stretches that end alike ("<w<aN " before "<x>") and differ further in,
        // each of which a later tag ("<aN <x>") takes.
        ShapeCase{"joined_stretches_that_end_alike",
                  [](int size) {
                    std::string first, middle, last;
                    for (int i = 0; i < size; ++i) {
                      first += numbered("<y", i, ">");
                      middle += numbered("<a", i, " <x>");
                      last += numbered("<w<a", i, numbered(" <y", i, "><x>").c_str());
                    }
                    return first + middle + last;
                  }},
        // Joined stretches whose paths share many segments and part at every depth, so that
        // a stretch joined to later passes many branches.
        ShapeCase{"joined_stretches_parting_deep",
                  [](int size) {
                    std::string page;
                    for (int i = 0; i < size; ++i) page += numbered("<t", i, ">");
                    for (int i = 0; i < size; ++i) {
                      page += numbered("v", i, "");
                      for (int k = 0; k < i; ++k) page += "<q";
                      page += numbered("<t", i, "><e>");
                    }
                    return page;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A stopped cleaning gives up before the removal rounds, and gives nothing; one that is not
// stopped gives the text.
TEST(PageText, GivesUpOnceStopped) {
  const std::string page = "a<x<y>b<y>c";
  const std::atomic<bool> stopped{true};
  EXPECT_EQ(pageText(page, stopped), "");
  const std::atomic<bool> going{false};
  EXPECT_EQ(pageText(page, going), "abc");
}

// Pages of a few characters, so that tags, quotes and text meet in every way.
TEST(PageText, GivesTheLiteralRepetitionsResult) {
  std::mt19937 random(20261218);
  const std::string alphabet = "<<<>>ab\" /";
  for (int round = 0; round < 20000; ++round) {
    std::string body(random() % 40, ' ');
    for (char& c : body) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(pageText(body), reference::pageText(body)) << "body: " << body;
  }
}

// Longer pages of repeated runs of short segments, so that joined stretches go many segments
// deep and share long paths.
TEST(PageText, GivesTheLiteralRepetitionsResultForDeepStretches) {
  std::mt19937 random(20261221);
  const char* const pieces[] = {"<a", "<a", "<b", ">", "a", "<a>"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> runs(1 + random() % 4);
    for (std::string& run : runs)
      for (int i = random() % 40; i > 0; --i) run += pieces[random() % std::size(pieces)];
    std::string body;
    while (body.size() < 300) {
      const auto pick = random() % 6;
      body += pick < 4 ? runs[random() % runs.size()]
                       : pick == 4 ? "<t" + std::to_string(random() % 4) + ">" : ">";
    }
    ASSERT_EQ(pageText(body), reference::pageText(body)) << "body: " << body;
  }
}

}  // namespace
}  // namespace netskim

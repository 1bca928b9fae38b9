// A plain keyword site, played from the corpus by its layout alone.
#include "tools/demo-sites/corpus_keyword_site.h"

#include "tests/site-layouts/news_site_layout.h"
#include "tools/demo-sites/tests/demo_corpus_fixture.h"
#include "tools/demo-sites/web_results_page.h"

#include <gtest/gtest.h>

namespace netskim::demo {
namespace {

std::string answer(const SiteHandler& site, const std::string& target) {
  return site({"GET", "news.test", target});
}

// The page asked for holds that page's matches in corpus order, with the count of all and the
// demo's time for the words; past the last match, and for no match, the site says nothing was
// found.
TEST(CorpusKeywordSite, AnswersASearchFromItsLayout) {
  const SiteHandler site = corpusKeywordSite(test::kNewsLayout, testing::alphaBetaCorpus());
  const std::string first = answer(site, "/news?q=beta");
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first;
  EXPECT_NE(first.find("<h1>Demo News Search</h1><p>Found 38 in " +
                       searchTimeText({"beta"}) + " s</p>"
                       "<li><a href=http://pkg00.example.org/>pkg00 - Alpha tool number 0 with "
                       "Beta</a> Alpha tool number 0 with Beta</li>"
                       "<li><a href=http://pkg02.example.org/>"),
            std::string::npos)
      << first;
  const std::string later = answer(site, "/news?q=Beta+alpha&from=36");
  EXPECT_NE(later.find("pkg72.example.org"), std::string::npos) << later;
  EXPECT_NE(later.find("pkg74.example.org"), std::string::npos) << later;
  EXPECT_EQ(later.find("pkg70.example.org"), std::string::npos) << later;
  for (const char* target : {"/news?q=beta&from=38", "/news?q=gamma", "/news"})
    EXPECT_NE(answer(site, target).find("<p>No news of"), std::string::npos) << target;
}

TEST(CorpusKeywordSite, AnswersItsFrontPageAndNothingElse) {
  const SiteHandler site = corpusKeywordSite(test::kNewsLayout, testing::alphaBetaCorpus());
  for (const char* front : {"/", "/index.html"})
    EXPECT_NE(answer(site, front).find("<form action=/news>"), std::string::npos) << front;
  EXPECT_TRUE(answer(site, "/search?q=beta").starts_with("HTTP/1.1 404 Not Found\r\n"));
}

}  // namespace
}  // namespace netskim::demo

#include "tools/demo-sites/image_search_site.h"

#include <gtest/gtest.h>

#include "search/images/image_results.h"
#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/image_results_page.h"
#include "tools/demo-sites/tests/demo_corpus_fixture.h"
#include "tools/demo-sites/web_results_page.h"
#include "site-layouts/query_text.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

using testing::alphaBetaCorpus;

constexpr std::string_view kHost = "images.demo.test";

std::string body(const std::string& response) {
  return response.substr(response.find("\r\n\r\n") + 4);
}

struct PagingCase {
  std::string_view q;
  int start;
  int firstMatch;
  int shown;
  std::string countText;
};

class ImageResultsPagingTest : public ::testing::TestWithParam<PagingCase> {};

// The program's own parser reads what the site writes.
TEST_P(ImageResultsPagingTest, ShowsTenMatchesFromStartAsTheProgramReadsThem) {
  const PagingCase& c = GetParam();
  const Corpus corpus = alphaBetaCorpus();
  const std::vector<Entry> found = searchCorpus(corpus, c.q);
  const ImageResults read = parseImageResults(imageResultsPage(corpus, c.q, c.start, kHost), kHost);
  ASSERT_EQ(read.thumbnails.size(), static_cast<std::size_t>(c.shown));
  for (int i = 0; i < c.shown; ++i) {
    const Entry& entry = found[static_cast<std::size_t>(c.firstMatch + i)];
    const std::string address = pictureAddress(kHost, entry);
    EXPECT_EQ(read.thumbnails[i].imageAddress, address);
    EXPECT_EQ(read.thumbnails[i].thumbnailAddress,
              "http://" + std::string(kHost) + "/images?q=tbn:" + entry.name + ":" + address);
  }
  EXPECT_EQ(read.foundCount, c.countText);
  EXPECT_EQ(read.searchTime, searchTimeText(queryWords(c.q)) + " Second/s");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ImageResultsPagingTest,
    ::testing::Values(PagingCase{"alpha", 0, 0, 10, "75"}, PagingCase{"alpha", 70, 70, 5, "75"},
                      PagingCase{"ALPHA+beta", 30, 30, 8, "38"},
                      PagingCase{"pkg07", 0, 0, 1, "1"}));

TEST(ImageResultsPage, WithoutMatchHoldsNoMarker) {
  for (const std::string& page :
       {imageResultsPage(alphaBetaCorpus(), "nothing", 0, kHost),
        imageResultsPage(alphaBetaCorpus(), "alpha", 75, kHost), imageSearchFormPage()}) {
    EXPECT_EQ(page.find("src=/images?q=tbn"), std::string::npos);
    EXPECT_TRUE(parseImageResults(page, kHost).showNoImagesFound);
  }
}

struct RouteCase {
  const char* label;
  std::string target;
  std::string_view statusLine;
  std::string_view contentType;
  std::string_view inBody;
};

class ImageSearchRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ImageSearchRoutes, AnswersEachPath) {
  const RouteCase& c = GetParam();
  const std::string response =
      imageSearchResponse(alphaBetaCorpus(), kHost, Request{"GET", std::string(kHost), c.target});
  EXPECT_TRUE(response.starts_with(c.statusLine)) << response.substr(0, 40);
  EXPECT_NE(response.find(c.contentType), std::string::npos);
  EXPECT_NE(body(response).find(c.inBody), std::string::npos) << body(response).substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ImageSearchRoutes,
    ::testing::Values(
        RouteCase{"results", "/images?num=10&hl=en&filter=0&safe=off&q=beta", "HTTP/1.1 200",
                  "text/html", "src=/images?q=tbn:pkg00:images.demo.test/pictures/pkg00.svg "},
        RouteCase{"page_change",
                  "/images?num=10&svnum=10&hl=en&filter=0&start=10&safe=off&q=beta&sa=N",
                  "HTTP/1.1 200", "text/html", "Results <b>11</b> - <b>20</b> of about <b>38</b>"},
        RouteCase{"thumbnail", "/images?q=tbn:pkg03:images.demo.test/pictures/pkg03.svg",
                  "HTTP/1.1 200", "image/svg+xml", ">pkg03</text></svg>"},
        RouteCase{"picture", "/pictures/pkg03.svg", "HTTP/1.1 200", "image/svg+xml",
                  "width=\"400\" height=\"300\""},
        RouteCase{"image_page", "/imgres?imgurl=http://images.demo.test/pictures/pkg03.svg",
                  "HTTP/1.1 302", "\r\nLocation: http://images.demo.test/pictures/pkg03.svg\r\n",
                  "moved to <a href=\"http://images.demo.test/pictures/pkg03.svg\">"},
        RouteCase{"front_page", "/", "HTTP/1.1 200", "text/html", "action=/images"},
        RouteCase{"unknown", "/elsewhere", "HTTP/1.1 404", "text/html", "/elsewhere"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ImageSearchSite, DrawsTheSameCardForTheSameName) {
  EXPECT_EQ(thumbnailPicture("pkg01"), thumbnailPicture("pkg01"));
  EXPECT_NE(thumbnailPicture("pkg01"), thumbnailPicture("pkg02"));
  // A name is written as text, never as markup.
  EXPECT_NE(fullPicture("a<b&c").find(">a&lt;b&amp;c</text>"), std::string::npos);
}

}  // namespace
}  // namespace netskim::demo

#include "search/images/image_results.h"

#include "tests/search/images/image_result_page.h"
#include "tests/search/page_limit_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netskim {
namespace {

using fixtures::imageAddresses;
using fixtures::imageResultPage;

constexpr std::string_view kHost = "images.site.test";

std::vector<std::string> imageAddressesOf(const ImageResults& results) {
  std::vector<std::string> addresses;
  for (const Thumbnail& t : results.thumbnails) addresses.push_back(t.imageAddress);
  return addresses;
}

TEST(ImageResults, CutsTheAddressesOfEveryThumbnail) {
  const std::string page = imageResultPage(imageAddresses(2));
  const ImageResults results = parseImageResults(page, kHost);
  ASSERT_EQ(results.thumbnails.size(), 2u);
  const Thumbnail& first = results.thumbnails[0];
  EXPECT_EQ(first.markerStart, page.find("src=/images?q=tbn"));
  EXPECT_EQ(first.imageAddress, "www.site.test/pictures/1.jpg");
  EXPECT_EQ(first.thumbnailAddress,
            "http://images.site.test/images?q=tbn:id1:www.site.test/pictures/1.jpg");
  EXPECT_EQ(results.thumbnails[1].imageAddress, "www.site.test/pictures/2.jpg");
  EXPECT_EQ(results.foundCount, "1,234");
  EXPECT_EQ(results.searchTime, "0.27 Second/s");
  EXPECT_FALSE(results.showNoImagesFound);
}

TEST(ImageResults, TakesTheFirstTenMarkers) {
  const ImageResults results = parseImageResults(imageResultPage(imageAddresses(12)), kHost);
  EXPECT_EQ(imageAddressesOf(results), imageAddresses(10));
}

struct BrokenCase {
  const char* name;
  std::string page;
  std::vector<std::string> addresses;
};

std::ostream& operator<<(std::ostream& out, const BrokenCase& c) { return out << c.name; }

class BrokenMarkerCases : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMarkerCases, LeavesOutTheMarkerAndKeepsTheOthers) {
  const ImageResults results = parseImageResults(GetParam().page, kHost);
  EXPECT_FALSE(results.showNoImagesFound);
  EXPECT_EQ(imageAddressesOf(results), GetParam().addresses);
}

const std::string kGood = "<img src=/images?q=tbn:a:good.test/a.jpg width=1>";

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenMarkerCases,
    ::testing::Values(
        // The colons and the blank are looked for from the marker on, as the site writes them.
        BrokenCase{"colons_of_the_next_marker", "<img src=/images?q=tbn " + kGood,
                   {"good.test/a.jpg", "good.test/a.jpg"}},
        BrokenCase{"no_second_colon_at_the_end", kGood + "<img src=/images?q=tbn:x",
                   {"good.test/a.jpg"}},
        BrokenCase{"no_blank_at_the_end", kGood + "src=/images?q=tbn:x:y.test/p.jpg",
                   {"good.test/a.jpg"}},
        BrokenCase{"marker_at_the_very_end", kGood + "src=/images?q=tbn", {"good.test/a.jpg"}},
        BrokenCase{"empty_address", "src=/images?q=tbn:x: w", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageResults, PageWithoutMarkerShowsTheMessageOnly) {
  for (const std::string& page : {std::string("<html>no images</html>"),
                                  std::string("src=/IMAGES?q=tbn:a:b c"),
                                  imageResultPage({}, "5,000")}) {
    const ImageResults results = parseImageResults(page, kHost);
    EXPECT_TRUE(results.changed);
    EXPECT_TRUE(results.showNoImagesFound);
    EXPECT_TRUE(results.thumbnails.empty());
    EXPECT_EQ(results.pageLimit, std::nullopt);
  }
}

TEST(ImageResults, EmptyTextChangesNothing) {
  const ImageResults results = parseImageResults("", kHost);
  EXPECT_FALSE(results.changed);
  EXPECT_FALSE(results.showNoImagesFound);
}

struct CountCase {
  const char* name;
  std::string page;
  std::string foundCount;
  std::string searchTime;
  PageLimit pageLimit;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.name; }

class CountCases : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountCases, ShowsTheCountTimeAndPageLimit) {
  const ImageResults results = parseImageResults(GetParam().page, kHost);
  EXPECT_EQ(results.foundCount, GetParam().foundCount);
  EXPECT_EQ(results.searchTime, GetParam().searchTime);
  EXPECT_EQ(results.pageLimit, GetParam().pageLimit);
}

PageLimit limit(int pages, bool enable, std::optional<int> maximum) {
  PageLimit l;
  l.pages = pages;
  l.enableSlider = enable;
  l.sliderMaximum = maximum;
  return l;
}

const std::string kThumb = fixtures::thumbnailCell("a", "b.test/c.jpg");

INSTANTIATE_TEST_SUITE_P(
    Table, CountCases,
    ::testing::Values(
        CountCase{"separators", imageResultPage(imageAddresses(1), "1,234"), "1,234",
                  "0.27 Second/s", limit(124, true, std::nullopt)},
        CountCase{"without_about", "<b>1</b> of <b>9</b> took <b>0.1</b>" + kThumb, "9",
                  "0.1 Second/s", PageLimit::onePage()},
        CountCase{"no_count", kThumb + "<b>9</b> images", "0", "0.0 Second/s",
                  PageLimit::onePage()},
        CountCase{"no_time", "</b> of about <b>80</b> and no time" + kThumb, "80",
                  "0.0 Second/s", limit(8, true, 8)},
        CountCase{"not_a_number", imageResultPage(imageAddresses(1), "many"), "many",
                  "0.27 Second/s", PageLimit::onePage()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim

#include "search/downloads/download_query.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

TEST(DownloadQuery, AsksForPageOneUntilAPageLimitIsStored) {
  EXPECT_EQ(downloadSearchQuery(std::nullopt, 7, "  text  editor "),
            "/3120-20-0-1-5.html?qt=text++editor&ca=20");
  EXPECT_EQ(downloadSearchQuery(13, 10, "a&b?c"), "/3120-20-0-10-5.html?qt=a%26b?c&ca=20");
  EXPECT_EQ(downloadSearchQuery(2, 1, "   "), "/3120-20-0-1-5.html?qt=&ca=20");
}

}  // namespace
}  // namespace netskim

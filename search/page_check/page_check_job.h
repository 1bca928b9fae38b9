#pragma once

#include "net/page_encoding.h"
#include "search/page_check/page_keywords.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

// The cleaning a page check runs: pageText, or what a test holds in its place. It gives up
// soon once `stop` is set; what it then returns is thrown away.
using PageCleaning =
    std::function<std::string(std::string_view body, const std::atomic<bool>& stop)>;

// One page check as it runs away from the window: all it reads of the window, taken when the
// page came.
struct PageCheckJob {
  std::string body;
  PageEncoding encoding;
  std::vector<std::string> keywords;
  int mode = 0;  // the index of the match mode; below 0 none was chosen and no rows come
  std::string keywordBox;
};

struct PageCheckOutcome {
  std::string text;  // the cleaned page, for the body box
  std::vector<CheckRow> rows;
};

// The cleaning and the keyword check of one page, on any thread: it touches nothing of the
// window, and the page check reads nothing by the page's encoding (which may share its
// converter with the job's) while its check runs. Once `stop` is set it ends at its next look
// at it, and what it gives means nothing.
PageCheckOutcome runPageCheck(PageCheckJob job, const PageCleaning& clean,
                              const std::atomic<bool>& stop);

}  // namespace netskim

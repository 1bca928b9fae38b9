#include "tools/demo-sites/web_results_page.h"

#include <cstdint>

#include "tools/demo-sites/corpus_search.h"
#include "site-layouts/html_text.h"
#include "site-layouts/query_text.h"
#include "site-layouts/web_layout.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

const SiteBrand& brand() {
  static const SiteBrand demo{"Demo Web Search",
                              "Demo Web Search serves a bundled list of pages; "
                              "nothing here comes from the internet."};
  return demo;
}

WebRow rowOf(const Entry& entry, int number) {
  return {resultLinkTarget(entry, number), resultTitle(entry), entry.description, entry.address};
}

}  // namespace

std::string resultTitle(const Entry& entry) { return entry.name + " - " + entry.description; }

bool isRedirectResult(int number) { return number % 5 == 0; }

std::string resultLinkTarget(const Entry& entry, int number) {
  if (!isRedirectResult(number)) return entry.address;
  const std::uint32_t code = 1000 + stableHash(entry.address) % 9000;
  return "/url?sa=U&q=" + entry.address + "&e=" + std::to_string(code);
}

std::string searchTimeText(const std::vector<std::string>& words) {
  const int hundredths = 5 + static_cast<int>(stableHash(lowerAscii(joinWords(words))) % 60);
  return std::string("0.") + static_cast<char>('0' + hundredths / 10) +
         static_cast<char>('0' + hundredths % 10);
}

std::string noResultsPage(const std::vector<std::string>& words) {
  return writeNoWebResultsPage(brand(), words);
}

std::string searchFormPage() { return writeWebSearchForm(brand()); }

std::string renderWebResultsPage(const WebResultsView& view) {
  WebLayout layout = layoutFor<WebLayout>(view, brand());
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    layout.rows.push_back(rowOf(view.rows[i], view.firstNumber + static_cast<int>(i)));
  }
  layout.timeText = view.timeText;
  layout.total = view.total;
  return writeWebPage(layout);
}

std::string webResultsPage(const Corpus& corpus, std::string_view q, int start) {
  WebResultsView view;
  const std::size_t matches =
      showCorpusPage(view, corpus, q, start > 0 ? start : 0, kWebResultsPerPage);
  if (view.rows.empty()) return noResultsPage(view.words);
  view.timeText = searchTimeText(view.words);
  view.total = static_cast<int>(matches);
  return renderWebResultsPage(view);
}

std::string webResultsPage(std::vector<Entry> rows, std::string countText, std::string timeText) {
  WebResultsView view;
  view.rows = std::move(rows);
  view.countText = std::move(countText);
  view.timeText = std::move(timeText);
  return renderWebResultsPage(view);
}

}  // namespace netskim::demo

#pragma once

#include "search/keyword_search_page.h"
#include "search/web/web_results.h"

#include <string>

namespace netskim {

// "Search The Internet": keywords in, addresses and titles out, 30 to a result page; a
// double-click (or Enter) opens the selected rows' addresses.
//
// Its controls, by the names the window and the tests know them by:
//   Label1, Text1, Command1  "Keyword/s:", the keyword box, the Search button
//   Label2, Label3           "Pages Found:" and the found count as the site writes it
//   Label4, Label5           "Search Speed:" and the search time ("0.27 Second/s")
//   ListView1                the results: the page's address, its title without bold tags
//   Slider1                  the result page to fetch; its tip tells the page
//   WebNotes                 what the search instance says, above the list while it says
//                            something (web_notes_strip.h)
// and what it keeps:
//   body() (Text2)           the last result page, shown once as it arrives
//   pageLimit() (Text3)      the number of result pages the found count gave; a new search
//                            forgets it, and without one the request asks for a first page
//   results_ (List1 to 4)    the shown page's rows: where each link begins, each raw title
class WebSearchPage : public KeywordSearchPage {
 public:
  WebSearchPage(PageContext& context, QWidget* parent);

  void setColumnWidthsAtStartUp() override;

 protected:
  std::string requestPath(bool viaProxy) override;
  void showResultPage(const std::string& page) override;
  void clearResults() override;
  void showAnswerNotes(const SearchNotes& notes) override;

 private:
  // A double-click on the list (or Enter in it) opens every selected row's address.
  void openSelectedPages();

  WebResults results_;
  class WebNotesStrip* notes_ = nullptr;
};

}  // namespace netskim

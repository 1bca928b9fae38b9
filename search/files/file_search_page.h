#pragma once

#include "search/keyword_search_page.h"

#include <string>

namespace netskim {

// "Specific File Search": files and directories on FTP servers, 20 to a result page, paged
// for as long as the pages come back full; a double-click (or Enter) opens the row's path.
//
// Its controls, by the names the window and the tests know them by:
//   Label16, Text11, Command5  "Filename:", the file-name box, the Search button
//   ListView4                  the files, then the directories: name, path, size (or <Dir>)
//   Slider4                    the result page to fetch; no page limit, it pages on by 9
// and what it keeps:
//   body() (Text16)            the last result page, shown once as it arrives
//   pageCameBackFull() (Text15)  "enabled" once a page of this search came back full: the
//                              requests then name their offset
class FileSearchPage : public KeywordSearchPage {
 public:
  FileSearchPage(PageContext& context, QWidget* parent);

  bool pageCameBackFull() const { return pageCameBackFull_; }

 protected:
  std::string requestPath(bool viaProxy) override;
  void showResultPage(const std::string& page) override;
  // A new search asks for its first page without an offset; a page change keeps the mark.
  void clearForSearch() override;
  std::optional<int> pagingLimit() const override;

 private:
  // A double-click on the list (or Enter in it) opens the selected row's path.
  void openSelectedPath();

  bool pageCameBackFull_ = false;
};

}  // namespace netskim

#pragma once

#include "search/hidden_text.h"
#include "search/search_page.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

namespace netskim {

// "Search For Downloads": programs of a software catalogue, 25 to a result page.
class DownloadSearchPage : public SearchPage {
 public:
  DownloadSearchPage(PageContext& context, QWidget* parent);

  // The search start, from the Search button and from Enter in the keyword box.
  void startSearch();

  QLabel* Label13;
  QLineEdit* Text10;
  QPushButton* Command4;
  QLabel* Label14;
  QLabel* Label15;
  QTreeWidget* ListView3;
  QSlider* Slider3;

  // Hidden working storage: the response body, the page limit, the link being resolved and
  // the program page links.
  HiddenText Text12;
  HiddenText Text13;
  HiddenText Text14;
  std::vector<std::string> List10;

 protected:
  void receiveBody(const std::string& body) override;
  void clearBody() override;
  void resetResultDisplay() override;
};

}  // namespace netskim

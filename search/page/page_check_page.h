#pragma once

#include "search/hidden_text.h"
#include "search/search_page.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace netskim {

// "Specific Page Search": fetches one page and reports each keyword Found or Not Found.
class PageCheckPage : public SearchPage {
 public:
  PageCheckPage(PageContext& context, QWidget* parent);

  // The check start, from the Search button and from Enter in the keyword box.
  void startSearch();

  QLabel* Label6;
  QLineEdit* Text4;
  QLabel* Label7;
  QLineEdit* Text5;
  QComboBox* Combo1;
  QPushButton* Command2;
  QTreeWidget* ListView2;

  // Hidden working storage: the cleaned page text and the keywords to check.
  HiddenText Text6;
  std::vector<std::string> List5;

 protected:
  void receiveBody(const std::string& body) override;
  void clearBody() override;
  void resetResultDisplay() override;
};

}  // namespace netskim

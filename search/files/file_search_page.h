#pragma once

#include "search/search_page.h"
#include "ui/hidden_text.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

namespace netskim {

// "Specific File Search": files and directories on FTP servers, 20 to a result page.
class FileSearchPage : public SearchPage {
 public:
  FileSearchPage(PageContext& context, QWidget* parent);

  void startSearch() override;
  HiddenText& bodyBox() override { return Text16; }

  QLabel* Label16;
  QLineEdit* Text11;
  QPushButton* Command5;
  QTreeWidget* ListView4;
  QSlider* Slider4;

  // Hidden working storage: the response body, the paging mark and the result links.
  HiddenText Text16;
  HiddenText Text15;
  std::vector<std::string> List11;

 protected:
  std::string requestPath(bool viaProxy) override;
  void resetResultDisplay() override;
};

}  // namespace netskim

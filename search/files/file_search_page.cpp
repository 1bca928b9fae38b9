#include "search/files/file_search_page.h"

#include "search/files/file_query.h"
#include "search/files/file_results.h"
#include "search/page_controls.h"
#include "search/paging_window.h"
#include "ui/url_opener.h"

#include <QSlider>
#include <QTreeWidget>

namespace netskim {
namespace {

const KeywordSearchPage::Descriptor kFileTab = {
    {"Specific File Search", "SFS", "SFSSock", "SFSTimer", 100},
    {"Label16", "Filename:", {120, 480, 735, 255}, "Text11", {960, 480, 1935, 285}, "Command5",
     "&Search", {3000, 480, 1215, 375}},
    {},
    KeywordSearchPage::ListLayout{
        "ListView4",
        {QStringLiteral("FileName"), QStringLiteral("FilePath"), QStringLiteral("FileSize")},
        {3440, 9102, 2540},
        {45, 960, 8655, 3300},
        "Files and directories found; double-click one or press Enter to open it",
        1},
    std::nullopt,
    {"Slider4", {1200, 4320, 6135, 255}, SliderTip::None},
    &Endpoints::fileSearchHost,
    KeywordSearchPage::PageLimitAtSearch::Forgotten,
};

// The selected row a double-click or Enter means: the one with the keyboard focus, else the
// first selected one.
QTreeWidgetItem* selectedRow(const QTreeWidget* list) {
  QTreeWidgetItem* current = list->currentItem();
  if (current && current->isSelected()) return current;
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

}  // namespace

FileSearchPage::FileSearchPage(PageContext& context, QWidget* parent)
    : KeywordSearchPage(context, kFileTab, parent) {
  onListOpen(resultList(), [this] { openSelectedPath(); });
  showTipOnceListed(resultList(), QStringLiteral("Double Click FileName to download"));
}

void FileSearchPage::clearForSearch() {
  clearResults();
  pageCameBackFull_ = false;
}

std::string FileSearchPage::pagingLimit() const { return std::string(kNoPageLimit); }

// Built when the socket connects, from the boxes as they are then.
std::string FileSearchPage::requestPath(bool) {
  return fileSearchQuery(pageCameBackFull_, slider()->value(), keywords());
}

void FileSearchPage::showResultPage(const std::string& page) {
  const FileResults results = parseFileResults(page);
  if (!results.changed) return;
  resultList()->clear();
  if (results.nothingFound) {
    // An enabled slider means a later page was asked for.
    if (slider()->isEnabled()) {
      showNotice(QString::fromLatin1(kNoMoreFileSiteFoundMessage));
      slider()->setEnabled(false);
    } else {
      showNotice(QString::fromLatin1(kNoFileSiteFoundMessage));
    }
    return;
  }
  std::vector<std::vector<std::string_view>> rows;
  for (const FileRow& row : results.rows) rows.push_back({row.name, row.path, row.size});
  addRows(rows);
  slider()->setEnabled(results.fillsPage());
  if (results.fillsPage()) pageCameBackFull_ = true;
}

void FileSearchPage::openSelectedPath() {
  if (resultList()->topLevelItemCount() == 0) return;
  if (QTreeWidgetItem* row = selectedRow(resultList()))
    openPageAddress(context_.urls, context_.messages, this, cellText(row, 1));
}

}  // namespace netskim

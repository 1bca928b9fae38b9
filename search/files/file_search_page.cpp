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
    .traits = {.caption = "Specific File Search", .pageName = "SFS", .socketName = "SFSSock",
               .timerName = "SFSTimer", .timerInterval = 100},
    .keywordRow = {.labelName = "Label16", .labelText = "Filename:",
                   .labelBox = {120, 480, 735, 255}, .entryName = "Text11",
                   .entryBox = {960, 480, 1935, 285}, .buttonName = "Command5",
                   .buttonCaption = "&Search", .buttonBox = {3000, 480, 1215, 375}},
    .figures = {},
    .list = KeywordSearchPage::ListLayout{
        .name = "ListView4",
        .columns = {QStringLiteral("FileName"), QStringLiteral("FilePath"),
                    QStringLiteral("FileSize")},
        .columnWidths = {3440, 9102, 2540},
        .box = {45, 960, 8655, 3300},
        .description =
            "Files and directories found; double-click one or press Enter to open it",
        .addressColumn = 1},
    .viewer = std::nullopt,
    .slider = {.name = "Slider4", .box = {1200, 4320, 6135, 255}, .tip = SliderTip::None},
    .site = &Endpoints::fileSearchHost,
    .pageLimitAtSearch = KeywordSearchPage::PageLimitAtSearch::Forgotten,
};

// The selected row a double-click or Enter means: the one with the keyboard focus, else the
// first selected one shown.
QTreeWidgetItem* selectedRow(const ResultList* list) {
  QTreeWidgetItem* current = list->currentItem();
  if (current && current->isSelected() && !current->isHidden()) return current;
  const QList<QTreeWidgetItem*> selected = list->selectedShownRows();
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

std::optional<int> FileSearchPage::pagingLimit() const { return kNoPageLimit; }

// Built when the socket connects, from the boxes as they are then.
std::string FileSearchPage::requestPath(bool) {
  return fileSearchQuery(pageCameBackFull_, slider()->value(), keywords());
}

void FileSearchPage::showResultPage(const std::string& page) {
  const FileResults results = parseFileResults(page);
  if (!results.changed) return;
  if (results.nothingFound) {
    // The rows of the page before stay; the slider goes back to it and stops there.
    keepShownPage();
    // An enabled slider means a later page was asked for.
    if (slider()->isEnabled()) {
      showNotice(QString::fromLatin1(kNoMoreFileSiteFoundMessage));
      slider()->setEnabled(false);
    } else {
      showNotice(QString::fromLatin1(kNoFileSiteFoundMessage));
    }
    return;
  }
  // A later page with no rows, and no word of the site's either, keeps the rows shown too;
  // the paging ends there, as for a short page.
  if (!results.rows.empty() || !keepShownPage()) replaceShownPage();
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

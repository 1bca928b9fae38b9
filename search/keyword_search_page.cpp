#include "search/keyword_search_page.h"

#include "common/endpoints.h"
#include "search/page_controls.h"
#include "search/search_notes_text.h"
#include "ui/status_panels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>
#include <utility>

namespace netskim {

KeywordSearchPage::KeywordSearchPage(PageContext& context, const Descriptor& descriptor,
                                     QWidget* parent)
    : SearchPage(context, descriptor.traits, parent),
      pageLimitAtSearch_(descriptor.pageLimitAtSearch),
      site_(descriptor.site) {
  std::tie(std::ignore, keywordBox_, std::ignore) = addKeywordRow(descriptor.keywordRow);
  for (const FigureLayout& figure : descriptor.figures) {
    addLabel(figure.captionName, QString::fromLatin1(figure.caption), figure.captionBox);
    figures_.push_back(
        addLabel(figure.figureName, QString::fromLatin1(figure.blank), figure.figureBox));
    figureBlanks_.push_back(figure.blank);
  }
  QWidget* keyboardAfterPaging = keywordBox_;
  if (const auto& layout = descriptor.list) {
    addressColumn_ = layout->addressColumn;
    list_ = place(makeReportList(this, layout->columns, layout->columnWidths), layout->name,
                  layout->box);
    if (layout->description)
      list_->setAccessibleDescription(QString::fromLatin1(layout->description));
    keyboardAfterPaging = list_;
  } else if (const auto& layout = descriptor.viewer) {
    viewer_ = std::make_unique<LateHtmlViewer>(context_.viewerFactory, this);
    place(viewer_->widget(), layout->name, layout->box)
        ->setAccessibleDescription(QString::fromLatin1(layout->description));
  }
  slider_ = place(makePageSlider(this, descriptor.slider.tip, keyboardAfterPaging),
                  descriptor.slider.name, descriptor.slider.box);
  setFocusProxy(keywordBox_);

  onPageChange(slider_, [this] { return pagingLimit(); }, [this] { changePage(); });
}

void KeywordSearchPage::searchFor(const QString& words) {
  keywordBox_->setText(words);
  keywordBox_->setFocus();
  if (!words.isEmpty()) startSearch();
}

// The order of the resets is nothing a user can tell: no socket reports in between.
void KeywordSearchPage::startSearch() {
  if (!keywordsGiven(keywordBox_)) return;
  rememberSearch(keywordBox_);
  statusTimer().start();
  resetToFirstWindow(slider_);
  pageChange_ = PageChange::None;
  shownWindow_ = pagingWindow(slider_);
  searchButton()->setEnabled(false);
  blankFigures();
  clearForSearch();
  if (pageLimitAtSearch_ == PageLimitAtSearch::Forgotten) forgetPageLimit();
  notes_ = {};
  context_.status.setSearchNote(this, {});
  showAnswerNotes(notes_);
  forgetBody();
  startExchange(site());
}

void KeywordSearchPage::showSearchNotes() {
  context_.status.setSearchNote(this, unansweredEnginesText(notes_.unansweredEngines));
  if (list_) {
    const int rows = std::min(list_->topLevelItemCount(), static_cast<int>(notes_.rows.size()));
    for (int i = 0; i < rows; ++i) {
      const QString text = rowNoteText(notes_.rows[static_cast<std::size_t>(i)]);
      QTreeWidgetItem* row = list_->topLevelItem(i);
      for (int column = 0; column < row->columnCount(); ++column) {
        row->setToolTip(column, plainTip(text));
        row->setData(column, Qt::AccessibleDescriptionRole, text);
      }
    }
  }
  showAnswerNotes(notes_);
}

// The search button and the slider keep their state; the page limit is kept. The page shown
// stays, so that a page that does not come leaves the user what they had.
void KeywordSearchPage::changePage() {
  pageChange_ = PageChange::Asked;
  forgetBody();
  statusTimer().start();
  startExchange(site());
}

void KeywordSearchPage::setColumnWidthsAtStartUp() {
  if (list_) list_->fitColumns();
}

void KeywordSearchPage::receiveBody(std::string page) {
  keepBody(std::move(page));
  if (!body().empty()) {
    // Read before the page is shown, so that a tab may use them for it (the gallery's tips).
    SearchNotes shownNotes = std::exchange(notes_, readSearchNotes(exchange().responseHead()));
    showResultPage(body());
    // A page the tab did not read as a result page took no place either.
    if (keepShownPage()) {
      notes_ = std::move(shownNotes);
    } else {
      showSearchNotes();
    }
  } else {
    keepShownPage();
  }
  pageChange_ = PageChange::None;
  shownWindow_ = pagingWindow(slider_);
}

void KeywordSearchPage::exchangeFailing() {
  keepShownPage();
  pageChange_ = PageChange::None;
}

void KeywordSearchPage::replaceShownPage() {
  clearResults();
  pageChange_ = PageChange::None;
}

bool KeywordSearchPage::keepShownPage() {
  if (pageChange_ == PageChange::None) return false;
  if (pageChange_ == PageChange::Asked) showPagingWindow(slider_, shownWindow_);
  pageChange_ = PageChange::Kept;
  return true;
}

void KeywordSearchPage::prepareToShow() {
  if (viewer_) viewer_->prepare();
}

void KeywordSearchPage::clearResults() {
  if (list_) list_->clear();
}

// The page change had put nothing back; the stop leaves the tab as one that did.
void KeywordSearchPage::resetResultDisplay() {
  if (pageChange_ != PageChange::None) {
    blankFigures();
    clearResults();
  }
  pageChange_ = PageChange::None;
  shownWindow_ = pagingWindow(slider_);
  if (list_) list_->clear();
}

std::string KeywordSearchPage::keywords() const { return typedText(keywordBox_); }

QString KeywordSearchPage::keywordBoxText() const { return keywordBox_->text(); }

const std::string& KeywordSearchPage::site() const { return context_.endpoints.*site_; }

void KeywordSearchPage::blankFigures() {
  for (std::size_t i = 0; i < figures_.size(); ++i)
    figures_[i]->setText(QString::fromLatin1(figureBlanks_[i]));
}

void KeywordSearchPage::showFigure(std::size_t i, const QString& text) {
  figures_.at(i)->setText(text);
}

void KeywordSearchPage::storePageLimit(const PageLimit& limit) {
  pageLimit_ = limit;
  showPageLimit(slider_, limit);
}

void KeywordSearchPage::addRows(const std::vector<std::vector<std::string_view>>& rows) {
  for (const std::vector<std::string_view>& cells : rows) {
    QStringList texts;
    for (const std::string_view cell : cells) texts << fieldText(cell);
    ResultRow* row = list_->addRow(texts);
    if (addressColumn_ >= 0 && addressColumn_ < texts.size())
      setAddressCell(row, addressColumn_, texts[addressColumn_]);
  }
}

}  // namespace netskim

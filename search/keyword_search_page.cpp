#include "search/keyword_search_page.h"

#include "common/endpoints.h"
#include "search/page_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <tuple>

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
  body_.onChange([this](const std::string& page) { showResultPage(page); });
}

// The order of the resets is nothing a user can tell: no socket reports in between.
void KeywordSearchPage::startSearch() {
  if (!keywordsGiven(keywordBox_)) return;
  rememberSearch(keywordBox_);
  statusTimer().start();
  resetToFirstWindow(slider_);
  searchButton()->setEnabled(false);
  blankFigures();
  clearForSearch();
  if (pageLimitAtSearch_ == PageLimitAtSearch::Forgotten) forgetPageLimit();
  body_.set({});
  startExchange(site());
}

// The search button and the slider keep their state; the page limit is kept.
void KeywordSearchPage::changePage() {
  blankFigures();
  clearForPageChange();
  body_.set({});
  statusTimer().start();
  startExchange(site());
}

void KeywordSearchPage::clearResults() {
  if (list_) list_->clear();
}

void KeywordSearchPage::resetResultDisplay() {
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
    auto* row = new QTreeWidgetItem(list_, texts);
    if (addressColumn_ >= 0 && addressColumn_ < texts.size())
      setAddressCell(row, addressColumn_, texts[addressColumn_]);
  }
}

}  // namespace netskim

#pragma once

#include "common/hidden_text.h"
#include "search/page_limit.h"
#include "search/page_slider.h"
#include "search/search_page.h"
#include "ui/late_html_viewer.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

namespace netskim {

struct Endpoints;

// A tab that searches one site by keywords and pages through its result pages: the web, image,
// download and file tabs. This class is what they share: the keyword row, the figures the site
// reports beside it, the result list (or the viewer's place), the page slider with its paging,
// the search start, the page change and the page limit a found count gives. A tab is its
// descriptor (names, places, site, how it pages) and what is truly its own: the request it
// asks for, how a result page shows, and what opening a row does.
class KeywordSearchPage : public SearchPage {
 public:
  // A figure the site reports beside the keyword row: its caption and the figure itself, with
  // the text the figure shows before any result.
  struct FigureLayout {
    const char* captionName;
    const char* caption;
    TwipsBox captionBox;
    const char* figureName;
    const char* blank;
    TwipsBox figureBox;
  };
  // The result list: its name, column captions and widths (twips), its place and what it is
  // for, which screen readers tell.
  struct ListLayout {
    const char* name;
    QStringList columns;
    std::vector<int> columnWidths;
    TwipsBox box;
    const char* description = nullptr;
    // The column that holds addresses, shown as people read them; none below 0.
    int addressColumn = -1;
  };
  // The embedded viewer's place, in the list's stead.
  struct ViewerLayout {
    const char* name;
    TwipsBox box;
    const char* description;
  };
  struct SliderLayout {
    const char* name;
    TwipsBox box;
    SliderTip tip;
  };
  // What a new search does with the page limit of the last one: forgets it, or keeps it, as
  // the tab's request takes its form from it.
  enum class PageLimitAtSearch { Forgotten, Kept };

  struct Descriptor {
    Traits traits;
    KeywordRowLayout keywordRow;
    std::vector<FigureLayout> figures;
    // One of the two.
    std::optional<ListLayout> list;
    std::optional<ViewerLayout> viewer;
    SliderLayout slider;
    // The site's host among the endpoints.
    std::string Endpoints::*site;
    PageLimitAtSearch pageLimitAtSearch;
  };

  // The search start: the Search button, and Enter in the keyword box.
  void startSearch() final;
  HiddenText& bodyBox() final { return body_; }

  // The page limit the last found count gave; nothing before one was read.
  const std::optional<PageLimit>& pageLimit() const { return pageLimit_; }

 protected:
  KeywordSearchPage(PageContext& context, const Descriptor& descriptor, QWidget* parent);

  // The tab's own display of a result page. Runs on every change of the body, the empty
  // body included, on which it does nothing.
  virtual void showResultPage(const std::string& page) = 0;
  // What a new search and a page change put back before they ask: the list's rows and the
  // tab's own working storage. The image tab leaves its viewer at a new search.
  virtual void clearForSearch() { clearResults(); }
  virtual void clearForPageChange() { clearResults(); }
  // The rows and the tab's working storage.
  virtual void clearResults();
  // The page limit the paging window moves by; a site that gives no count has none.
  virtual std::string pagingLimit() const { return pageLimit_ ? pageLimit_->text : ""; }
  // A stop empties the list.
  void resetResultDisplay() override;

  // The text the keyword box holds, as the request is written from.
  std::string keywords() const;
  QString keywordBoxText() const;
  QSlider* slider() const { return slider_; }
  QTreeWidget* resultList() const { return list_; }
  LateHtmlViewer* viewer() const { return viewer_.get(); }
  // The site's host among the endpoints.
  const std::string& site() const;

  // The figures back to what they show before any result.
  void blankFigures();
  // Figure i (in the descriptor's order) shows `text`.
  void showFigure(std::size_t i, const QString& text);
  // The page limit a found count gave: stored for the paging and the request, and the slider's
  // window as it says.
  void storePageLimit(const PageLimit& limit);
  void forgetPageLimit() { pageLimit_.reset(); }
  // The rows, each its cells in column order as the page wrote them, read by the page's
  // encoding, after the rows the list holds.
  void addRows(const std::vector<std::vector<std::string_view>>& rows);

 private:
  // A move of the slider fetches the page it points at.
  void changePage();

  PageLimitAtSearch pageLimitAtSearch_;
  std::string Endpoints::*site_;
  QLineEdit* keywordBox_ = nullptr;
  std::vector<QLabel*> figures_;
  std::vector<const char*> figureBlanks_;
  QTreeWidget* list_ = nullptr;
  int addressColumn_ = -1;
  std::unique_ptr<LateHtmlViewer> viewer_;
  QSlider* slider_ = nullptr;
  // The response body; every change runs showResultPage.
  HiddenText body_;
  std::optional<PageLimit> pageLimit_;
};

}  // namespace netskim

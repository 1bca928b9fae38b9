#pragma once

#include "net/search_notes.h"
#include "search/page_limit.h"
#include "search/page_slider.h"
#include "search/paging_window.h"
#include "search/result_list.h"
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
  // Keeps the page and shows it; an empty page shows nothing. At a page change the page shown
  // stays until this one's results take its place; when they do not, the slider goes back to
  // it.
  void receiveBody(std::string page) final;
  // The viewer is made, hidden, for the tab that has one.
  void prepareToShow() final;
  // A search asked from outside the keyword box (the command line, a suggestion): the box
  // takes `words` and the search starts as the Search button starts it; without words the box
  // only takes the keyboard.
  void searchFor(const QString& words);
  // The words joined by blanks.
  void searchFromOutside(const QStringList& words) final { searchFor(words.join(u' ')); }

  // The page limit the last found count gave; nothing before one was read.
  const std::optional<PageLimit>& pageLimit() const { return pageLimit_; }

  // What the program's gateway told beside the page shown last; nothing without it.
  const SearchNotes& searchNotes() const { return notes_; }

  ResultList* resultList() const override { return list_; }
  // The designed widths, fitted into the list; a tab with widths of its own sets them.
  void setColumnWidthsAtStartUp() override;

 protected:
  KeywordSearchPage(PageContext& context, const Descriptor& descriptor, QWidget* parent);

  // The tab's own display of a result page, never empty: once for each page handed over. Its
  // results take the place of those shown by replaceShownPage; a page with none to show
  // calls keepShownPage before it tells the user.
  virtual void showResultPage(const std::string& page) = 0;
  // What a new search puts back before it asks: the list's rows and the tab's own working
  // storage. The image tab leaves its viewer at a new search. A page change puts back
  // nothing: what it shows stays until the next page's results come.
  virtual void clearForSearch() { clearResults(); }
  // The rows and the tab's working storage.
  virtual void clearResults();
  // The results of the page handed over take the place of those shown: the rows and the
  // tab's working storage go.
  void replaceShownPage();
  // A page handed over that has no results to show: true at a page change, which keeps the
  // page shown and puts the slider back on it; false at a search, which shows nothing.
  bool keepShownPage();
  // The tab's own display of what the gateway told beside a page (the web tab's answer line
  // and suggestions); an empty one at a new search. The engines that did not answer and the
  // rows' tips are shown for every tab.
  virtual void showAnswerNotes(const SearchNotes&) {}
  // The page limit the paging window moves by; a site that gives no count has none.
  virtual std::optional<int> pagingLimit() const {
    return pageLimit_ ? std::optional<int>(pageLimit_->pages) : std::nullopt;
  }
  // A stop empties the list; during a page change it also puts back all the change kept
  // shown, the figures and the tab's working storage.
  void resetResultDisplay() override;

  // The text the keyword box holds, as the request is written from.
  std::string keywords() const;
  QString keywordBoxText() const;
  QSlider* slider() const { return slider_; }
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
  // A page change: none, one asked for, or one whose page did not take the place of the page
  // shown (the slider is back on that).
  enum class PageChange { None, Asked, Kept };

  // A move of the slider fetches the page it points at.
  void changePage();
  // A failed page change keeps the page shown.
  void exchangeFailing() override;
  // A page has been shown: what the gateway told beside it goes to the status bar, the rows'
  // tips and the tab's own display.
  void showSearchNotes();

  PageLimitAtSearch pageLimitAtSearch_;
  std::string Endpoints::*site_;
  QLineEdit* keywordBox_ = nullptr;
  std::vector<QLabel*> figures_;
  std::vector<const char*> figureBlanks_;
  ResultList* list_ = nullptr;
  int addressColumn_ = -1;
  std::unique_ptr<LateHtmlViewer> viewer_;
  QSlider* slider_ = nullptr;
  std::optional<PageLimit> pageLimit_;
  SearchNotes notes_;
  PageChange pageChange_ = PageChange::None;
  // The slider's window once the page shown had come.
  PagingWindow shownWindow_;
};

}  // namespace netskim

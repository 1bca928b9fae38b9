#pragma once
// The tabs driven as their user drives them: a search started and waited for until the tab is
// at rest again, the page slider moved, a page checked, every keyword tab searched in turn;
// and the sites' answers the loopback server plays for them.

#include "common/endpoints.h"
#include "loopback_server.h"
#include "search/keyword_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/search_page.h"
#include "site-layouts/search_sites.h"
#include "test_window.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

class QLineEdit;
class QSlider;

namespace netskim::test {

// The tab at rest: Search enabled and its status timer stopped, as at the end of an exchange.
bool atRest(SearchPage& tab);

// Presses Search: true once the search has started and the tab is at rest again.
[[nodiscard]] bool search(SearchPage& tab);

// A keyword tab's keyword box, where its focus goes, and its page slider.
QLineEdit* keywordBox(const KeywordSearchPage& tab);
QSlider* pageSlider(const KeywordSearchPage& tab);

// Types `keywords` into the keyword box and presses Enter: true once the search has started
// and the tab is at rest again.
[[nodiscard]] bool search(KeywordSearchPage& tab, const QString& keywords);
// Moves the slider as the user would: the request it sent to `server`, once the tab is at rest
// again; empty when none came or the tab stayed busy.
QByteArray moveSliderTo(KeywordSearchPage& tab, const LoopbackServer& server, int value);

// What the tab shows of its last result page: its rows, or the image tab's thumbnails.
int resultsShown(const KeywordSearchPage& tab);
// The same for every keyword tab of the window, in tab order.
QList<int> resultsShown(const TestWindow& t);

// Searches every keyword tab of the window for `keywords`, in tab order, each once the one
// before is at rest: what each tab told the user ("title: text"), or nothing when a search did
// not start or come to rest.
std::optional<QList<QStringList>> searchEveryKeywordTab(TestWindow& t, const QString& keywords);

// Types the page's address and the keywords, picks the mode (0: any keyword) and presses
// Enter in the keyword box: true once the check has started and is over.
[[nodiscard]] bool check(PageCheckPage& tab, const QString& address, const QString& keywords,
                         int mode = 0);

// The same for a fixture that holds its tab as `page` and the tab's site as `server`.
template <typename Fixture>
concept TabFixture = requires(Fixture& t) {
  *t.page;
  t.server;
};
template <TabFixture Fixture>
[[nodiscard]] bool search(Fixture& t, const QString& keywords) {
  return search(*t.page, keywords);
}
template <TabFixture Fixture>
QByteArray moveSliderTo(Fixture& t, int value) {
  return moveSliderTo(*t.page, t.server, value);
}
template <TabFixture Fixture>
[[nodiscard]] bool check(Fixture& t, const QString& address, const QString& keywords,
                         int mode = 0) {
  return check(*t.page, address, keywords, mode);
}

// Points the proxy at the loopback server and the site hosts back at the sites' own names, as
// a request through a proxy names its site; a window starts again to take them.
template <TabFixture Fixture>
void useProxyToTheSites(Fixture& t) {
  for (const sites::SearchSiteRow& row : sites::kSearchSites)
    t.endpoints.*row.host = Endpoints{}.*row.host;
  if constexpr (requires { t.restart(); }) t.restart();
  t.useProxy();
}

// A site's answer with `body`, as the demo sites send it: HTML in UTF-8, or of `contentType`.
Reply siteAnswer(std::string_view body);
Reply siteAnswer(std::string_view body, std::string_view contentType);

}  // namespace netskim::test

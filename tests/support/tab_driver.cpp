#include "tab_driver.h"

#include "named.h"
#include "search/images/image_search_page.h"
#include "site-layouts/http_message.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

namespace netskim::test {
namespace {

// Long enough for a tab that cleans or draws its page under a sanitizer on a busy machine.
constexpr int kRestTimeoutMs = 20000;

// The search just started (its start is at once: the button off, the timer on) comes to rest.
bool startedAndAtRest(SearchPage& tab) {
  return !atRest(tab) && waitUntil([&] { return atRest(tab); }, kRestTimeoutMs);
}

}  // namespace

bool atRest(SearchPage& tab) {
  return tab.searchButton()->isEnabled() && !tab.statusTimer().isActive();
}

bool search(SearchPage& tab) {
  tab.searchButton()->click();
  return startedAndAtRest(tab);
}

QLineEdit* keywordBox(const KeywordSearchPage& tab) {
  auto* box = qobject_cast<QLineEdit*>(tab.focusProxy());
  if (!box) qFatal("the tab's focus goes to no entry box");
  return box;
}

QSlider* pageSlider(const KeywordSearchPage& tab) {
  const QList<QSlider*> sliders = tab.findChildren<QSlider*>();
  if (sliders.size() != 1) qFatal("the tab has %d sliders", int(sliders.size()));
  return sliders.front();
}

bool search(KeywordSearchPage& tab, const QString& keywords) {
  keywordBox(tab)->setText(keywords);
  QTest::keyClick(keywordBox(tab), Qt::Key_Return);
  return startedAndAtRest(tab);
}

QByteArray moveSliderTo(KeywordSearchPage& tab, const LoopbackServer& server, int value) {
  const qsizetype before = server.requests().size();
  pageSlider(tab)->setValue(value);
  if (!waitUntil([&] { return server.requests().size() > before && atRest(tab); },
                 kRestTimeoutMs))
    return {};
  return server.requests().last();
}

int resultsShown(const KeywordSearchPage& tab) {
  if (const auto* images = dynamic_cast<const ImageSearchPage*>(&tab))
    return int(images->thumbnails().size());
  const QList<QTreeWidget*> lists = tab.findChildren<QTreeWidget*>();
  if (lists.size() != 1) qFatal("the tab has %d result lists", int(lists.size()));
  return lists.front()->topLevelItemCount();
}

QList<int> resultsShown(const TestWindow& t) {
  QList<int> shown;
  for (const KeywordSearchPage* tab : t.keywordTabs()) shown << resultsShown(*tab);
  return shown;
}

std::optional<QList<QStringList>> searchEveryKeywordTab(TestWindow& t, const QString& keywords) {
  QList<QStringList> told;
  for (KeywordSearchPage* tab : t.keywordTabs()) {
    const qsizetype before = t.messages.shown.size();
    if (!search(*tab, keywords)) return std::nullopt;
    told << t.messages.titled().mid(before);
  }
  return told;
}

bool check(PageCheckPage& tab, const QString& address, const QString& keywords, int mode) {
  named<QLineEdit>(&tab, "Text4")->setText(address);
  named<QLineEdit>(&tab, "Text5")->setText(keywords);
  named<QComboBox>(&tab, "Combo1")->setCurrentIndex(mode);
  QTest::keyClick(named<QLineEdit>(&tab, "Text5"), Qt::Key_Return);
  return startedAndAtRest(tab);
}

Reply siteAnswer(std::string_view body) {
  return Reply::raw(QByteArray::fromStdString(sites::httpResponse(body)));
}

Reply siteAnswer(std::string_view body, std::string_view contentType) {
  return Reply::raw(QByteArray::fromStdString(sites::httpResponse(body, contentType)));
}

}  // namespace netskim::test

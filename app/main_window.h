#pragma once

#include "app/command_line.h"
#include "app/services.h"
#include "app/tabs.h"
#include "search/page_context.h"
#include "settings/proxy_settings.h"
#include "settings/site_route.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QToolBar;

namespace netskim {

class ChangeSize;
class ClientArea;
class LiveSearch;
class MainWindowLayout;
class SearchHistoryBook;
class SearchPage;
class StatusPanels;
class TabStrip;

// The one window of the program: menus, toolbar, the tab strip with its pages and the status
// bar. Every control is laid out in twips on a client area of 9000 x 5820.
class MainWindow : public QMainWindow {
 public:
  // `tabs`: the pages to make, in the order of their tabs.
  explicit MainWindow(Services services, const TabList& tabs = windowTabs(),
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // Brings the tab the command line names to the front (the first for none) and hands its
  // page the words, which it searches as its Search button would.
  void startWith(const StartSearch& start);

  // The stop command: stops the search of the tab in front, if one is running.
  void stopCommand();
  // Shows the page of the tab whose tag is given ("1" for the first, as the tab list counts);
  // any other tag changes nothing.
  void showPageOfTag(const QString& tag);

  // The window's outer size in twips; the frame and menu bar take 120 x 690 of it.
  double outerWidthTwips() const;
  double outerHeightTwips() const;
  void setOuterSizeTwips(double width, double height);

  // Called when the window has been closed (the program ends).
  std::function<void()> onClosed;
  // Whether the window stands where the last run left it; else it has the designed size,
  // and the program centres it.
  bool placeRestored() const { return placeRestored_; }

  // The controls and commands, by the object names the tests and the layout know them by:
  //   Toolbar1, TabStrip1, StatusBar1  toolbar, tabStrip, statusPanels
  //   clearhistorymnu, keephistorymnu  clearSearchHistoryAction, keepSearchHistoryAction:
  //                                    File > Clear Search History, Keep Search History
  //   exitmnu                          exitAction: File > Exit
  //   proxymnu, livemnu                proxyAction, liveSearchAction: View > Proxy, Live Search...
  //   filtermnu                        filterAction: View > Filter List (Ctrl+F), the filter
  //                                    box of the list in front
  //   helpmnu                          the Help menu, holding
  //   contentmnu, emailauth, webpage   helpContentsAction, emailAuthorAction, webpageAction
  //   aboutmnu                         aboutAction
  //   stopmnu                          stopAction: on Esc and the toolbar, in no menu
  QToolBar* toolbar;
  TabStrip* tabStrip;
  StatusPanels* statusPanels;

  QAction* clearSearchHistoryAction;
  // Checked while searches are kept.
  QAction* keepSearchHistoryAction;
  QAction* exitAction;
  QAction* proxyAction;
  // Checked while live search is on.
  QAction* liveSearchAction;
  QAction* filterAction;
  QAction* helpContentsAction;
  QAction* emailAuthorAction;
  QAction* webpageAction;
  QAction* aboutAction;
  QAction* stopAction;

  ProxySettings& proxySettings() { return proxy_; }
  LiveSearch& liveSearch() { return *live_; }
  const Services& services() const { return services_; }
  // The tab pages in the order of their tabs.
  const std::vector<SearchPage*>& pages() const { return pages_; }
  // The page of a tab tag; none for a tag that names no tab.
  SearchPage* pageOfTag(const QString& tag) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildMenus();
  void buildClientArea(const TabList& tabs);
  // Gives the page the next tab, whose tag is its number.
  void addPage(SearchPage* page);
  // Lets the page of tab `tab` prepare its first show, once the events waiting now are done.
  void prepareSoon(int tab);
  void load();
  void restorePlace();
  void addToolbarButtons();
  void openHelpSite();
  void openEmailAuthor();
  void openHomePage();
  void showProxyDialog();
  void showLiveSearchDialog();
  void showAboutBox(bool ownedByWindow);
  // The layout object, made when first needed.
  ChangeSize& layoutObject();

  Services services_;
  ProxySettings proxy_;
  SiteRoute sites_{proxy_};
  std::unique_ptr<LiveSearch> live_;
  SearchHistoryBook* history_;
  std::unique_ptr<PageContext> context_;
  ClientArea* client_ = nullptr;
  std::vector<SearchPage*> pages_;
  // What the command line calls each page's tab (--tab), in the same order.
  std::vector<std::string> tabOptions_;
  // Set once every control exists; the layout has nothing to work on before.
  bool built_ = false;
  bool placeRestored_ = false;
  std::unique_ptr<MainWindowLayout> layoutWindow_;
  std::unique_ptr<ChangeSize> layout_;
};

}  // namespace netskim

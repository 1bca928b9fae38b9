#pragma once

#include "app/services.h"
#include "search/hidden_text.h"
#include "search/page_context.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QToolBar;

namespace netskim {

class ChangeSize;
class DownloadSearchPage;
class FileSearchPage;
class ImageSearchPage;
class MainWindowLayout;
class PageCheckPage;
class SearchPage;
class StatusPanels;
class TabStrip;
class WebSearchPage;

// The one window of the program: menus, toolbar, the tab strip with its five pages and the
// status bar. Every control is laid out in twips on a client area of 9000 x 5820.
class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(Services services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The stop command: stops the search of the tab in front, if one is running.
  void stopCommand();
  // Shows the page of the tab whose tag is given ("1" to "5"); any other tag changes nothing.
  void showPageOfTag(const QString& tag);

  // The window's outer size in twips; the frame and menu bar take 120 x 690 of it.
  double outerWidthTwips() const;
  double outerHeightTwips() const;
  void setOuterSizeTwips(double width, double height);

  // Called when the window has been closed (the program ends).
  std::function<void()> onClosed;

  QToolBar* Toolbar1;
  TabStrip* TabStrip1;
  StatusPanels* StatusBar1;
  WebSearchPage* STI;
  PageCheckPage* SPS;
  ImageSearchPage* IMG;
  DownloadSearchPage* SFD;
  FileSearchPage* SFS;

  QAction* exitmnu;
  QAction* proxymnu;
  QAction* contentmnu;
  QAction* emailauth;
  QAction* webpage;
  QAction* aboutmnu;
  QAction* stopmnu;

  // The proxy settings: the switch text ("off" at start), host and port. Every change of the
  // switch reloads the host and port from the settings file while it says "on".
  HiddenText ProxySwitch{"off"};
  std::string proxyHost;
  uint16_t proxyPort = 0;

  const Services& services() const { return services_; }
  std::array<SearchPage*, 5> pages() const;
  // The page of a tab tag, "1" to "5"; none for any other tag.
  SearchPage* pageOfTag(const QString& tag) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildClientArea();
  void load();
  void openHelpSite();
  void openEmailAuthor();
  void openHomePage();
  void showProxyDialog();
  void showAboutBox(bool ownedByWindow);
  void loadProxySettings();
  void reloadProxySettings();
  // Sets the switch text; setting the text it already holds reloads all the same.
  void setProxySwitch(const std::string& text);
  // The layout object, made when first needed.
  ChangeSize& layoutObject();

  Services services_;
  std::unique_ptr<PageContext> context_;
  QWidget* client_ = nullptr;
  // Set once every control exists; the layout has nothing to work on before.
  bool built_ = false;
  std::unique_ptr<MainWindowLayout> layoutWindow_;
  std::unique_ptr<ChangeSize> layout_;
};

}  // namespace netskim

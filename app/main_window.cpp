#include "app/main_window.h"

#include "app/about_box.h"
#include "app/change_size.h"
#include "app/client_area.h"
#include "app/help_page.h"
#include "app/live_search.h"
#include "app/live_search_dialog.h"
#include "app/proxy_dialog.h"
#include "app/shipped_image.h"
#include "app/system_info_dialog.h"
#include "app/tab_strip.h"
#include "app/window_layout.h"
#include "app/window_place.h"
#include "search/result_list.h"
#include "search/search_history_book.h"
#include "search/search_page.h"
#include "ui/message_boxes.h"
#include "ui/status_panels.h"
#include "ui/twips.h"
#include "ui/url_opener.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>

// The images are compiled into the front-end library, which a static link must ask for.
static void loadImageResources() { Q_INIT_RESOURCE(resources); }

namespace netskim {
namespace {

// The window's frame and menu bar, as the outer size counts them.
constexpr double kFrameWidthTwips = 120;
constexpr double kFrameHeightTwips = 690;

QIcon toolbarImage(const QString& file) {
  QPixmap image = shippedImage(file);
  // The images are drawn on a grey that stands for transparent.
  image.setMask(image.createMaskFromColor(QColor(192, 192, 192)));
  return QIcon(image);
}

}  // namespace

MainWindow::MainWindow(Services services, const TabList& tabs, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      proxy_(services_.settingsDirectory),
      live_(std::make_unique<LiveSearch>(services_.settingsDirectory, services_.endpoints,
                                         proxy_, sites_)),
      history_(new SearchHistoryBook(services_.dataDirectory, services_.messages, this)) {
  loadImageResources();
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Netskim"));
  setWindowIcon(QIcon(shippedImage(QStringLiteral("netskim.png"))));
  // A sizable border without a maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  buildMenus();
  buildClientArea(tabs);
  built_ = true;
  // The designed size, which the layout records while the window loads.
  setOuterSizeTwips(9120, 6510);
  load();
  restorePlace();
}

// The layout skips the first resize after it recorded the designed layout, taking it for the
// start size; a restored size is laid out at once (the first call only clears that skip),
// while the window is still hidden.
void MainWindow::restorePlace() {
  placeRestored_ = restoreWindowPlace(*this, services_.settingsDirectory);
  if (!placeRestored_) return;
  layoutObject().resize(*layoutWindow_);
  layoutObject().resize(*layoutWindow_);
}

// The pages hold on to the context and the services, so they go first.
MainWindow::~MainWindow() { delete client_; }

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  clearSearchHistoryAction = file->addAction(QStringLiteral("&Clear Search History"), this,
                                             [this] { history_->clear(); });
  clearSearchHistoryAction->setObjectName(QStringLiteral("clearhistorymnu"));
  keepSearchHistoryAction = file->addAction(QStringLiteral("&Keep Search History"));
  keepSearchHistoryAction->setObjectName(QStringLiteral("keephistorymnu"));
  keepSearchHistoryAction->setCheckable(true);
  keepSearchHistoryAction->setChecked(history_->keeping());
  connect(keepSearchHistoryAction, &QAction::toggled, this,
          [this](bool on) { history_->setKeeping(on); });
  file->addSeparator();
  exitAction = file->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
  exitAction->setObjectName(QStringLiteral("exitmnu"));

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  proxyAction = view->addAction(QStringLiteral("&Proxy"), this, [this] { showProxyDialog(); });
  proxyAction->setObjectName(QStringLiteral("proxymnu"));
  liveSearchAction =
      view->addAction(QStringLiteral("&Live Search..."), this, [this] { showLiveSearchDialog(); });
  liveSearchAction->setObjectName(QStringLiteral("livemnu"));
  liveSearchAction->setCheckable(true);
  view->addSeparator();
  filterAction = view->addAction(QStringLiteral("&Filter List"), this, [this] {
    if (SearchPage* page = pageOfTag(tabStrip->selectedTag()))
      if (ResultList* list = page->resultList()) list->showFilter();
  });
  filterAction->setObjectName(QStringLiteral("filtermnu"));
  filterAction->setShortcut(QKeySequence::Find);
  filterAction->setShortcutContext(Qt::WindowShortcut);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("helpmnu"));
  helpContentsAction =
      help->addAction(QStringLiteral("&Contents"), this, [this] { openHelpSite(); });
  helpContentsAction->setObjectName(QStringLiteral("contentmnu"));
  helpContentsAction->setShortcut(QKeySequence(Qt::Key_F1));
  helpContentsAction->setShortcutContext(Qt::WindowShortcut);
  emailAuthorAction =
      help->addAction(QStringLiteral("&Email Author"), this, [this] { openEmailAuthor(); });
  emailAuthorAction->setObjectName(QStringLiteral("emailauth"));
  webpageAction = help->addAction(QStringLiteral("&Webpage"), this, [this] { openHomePage(); });
  webpageAction->setObjectName(QStringLiteral("webpage"));
  help->addSeparator();
  aboutAction = help->addAction(QStringLiteral("&About"), this, [this] { showAboutBox(false); });
  aboutAction->setObjectName(QStringLiteral("aboutmnu"));

  // The stop command is not in the menu bar: it is reached by Esc and the toolbar.
  stopAction = new QAction(QStringLiteral("Stop"), this);
  stopAction->setObjectName(QStringLiteral("stopmnu"));
  stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
  stopAction->setShortcutContext(Qt::WindowShortcut);
  connect(stopAction, &QAction::triggered, this, [this] { stopCommand(); });
  addAction(stopAction);

  // Ctrl+Tab and Ctrl+Shift+Tab bring the next or previous tab to the front from anywhere.
  // Shift+Tab arrives as Backtab on some platforms and as Tab with Shift on others.
  const QList<QKeySequence> forward = {QKeySequence(Qt::CTRL | Qt::Key_Tab)};
  const QList<QKeySequence> back = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)};
  for (const auto& [keys, step] : {std::pair{forward, 1}, std::pair{back, -1}}) {
    auto* turn = new QAction(this);
    turn->setShortcuts(keys);
    turn->setShortcutContext(Qt::WindowShortcut);
    connect(turn, &QAction::triggered, this, [this, step = step] {
      QTabBar* tabs = tabStrip->tabs();
      const int count = tabs->count();
      tabs->setCurrentIndex((tabs->currentIndex() + count + step) % count);
      // The tab one more turn would bring.
      prepareSoon((tabs->currentIndex() + count + step) % count);
    });
    addAction(turn);
  }
}

void MainWindow::buildClientArea(const TabList& tabs) {
  client_ = new ClientArea(this);
  client_->setObjectName(QStringLiteral("Client"));
  setCentralWidget(client_);

  // The toolbar and the status bar are docked along the top and bottom edges.
  toolbar = new QToolBar(client_);
  toolbar->setObjectName(QStringLiteral("Toolbar1"));
  toolbar->setIconSize(QSize(16, 16));
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar->setFloatable(false);
  toolbar->setMovable(false);
  client_->dockAlongTop(toolbar, {0, 0, 9000, 360});
  statusPanels = new StatusPanels(client_);
  live_->tellAnswersIn(*statusPanels);
  client_->dockAlongBottom(statusPanels, {0, 5550, 9000, 270});

  context_ = std::make_unique<PageContext>(
      PageContext{services_.messages, services_.urls, services_.viewerFactory,
                  services_.endpoints, *statusPanels, proxy_, sites_, services_.pagesDirectory,
                  services_.trustedCertificates, history_});

  // The pages stand 360 twips below the strip's top, which is 5175 twips high.
  tabStrip = new TabStrip(client_, 360.0 / 5175.0);
  tabStrip->setGeometry(twipsRect(0, 360, 9015, 5175));
  for (const TabDescriptor& tab : tabs) {
    addPage(tab.makePage(*context_, client_));
    tabOptions_.emplace_back(tab.option);
  }
  tabStrip->onPointerOverTab([this](int index) { prepareSoon(index); });
  connect(tabStrip->tabs(), &QTabBar::currentChanged, this, [this] {
    showPageOfTag(tabStrip->selectedTag());
    // What the search of the page in front told shows in the status bar.
    statusPanels->showSearchNoteOf(pageOfTag(tabStrip->selectedTag()));
    // The keyboard goes on in the page brought to the front, not in one now hidden.
    if (SearchPage* shown = pageOfTag(tabStrip->selectedTag())) shown->setFocus();
  });
}

void MainWindow::startWith(const StartSearch& start) {
  std::size_t tab = 0;
  while (tab < tabOptions_.size() && tabOptions_[tab] != start.tab) ++tab;
  if (start.tab.empty() || tab == tabOptions_.size()) tab = 0;
  tabStrip->tabs()->setCurrentIndex(static_cast<int>(tab));
  QStringList words;
  for (const std::string& word : start.words) words << QString::fromStdString(word);
  pages_[tab]->searchFromOutside(words);
}

// After the events already waiting (the paint of the tab just brought to the front), so that
// what a page prepares never holds up what the user sees now.
void MainWindow::prepareSoon(int tab) {
  QTimer::singleShot(0, this, [this, tab] {
    if (tab >= 0 && static_cast<std::size_t>(tab) < pages_.size())
      pages_[static_cast<std::size_t>(tab)]->prepareToShow();
  });
}

void MainWindow::addPage(SearchPage* page) {
  pages_.push_back(page);
  tabStrip->addTab(page->caption(), QString::number(pages_.size()));
  page->setGeometry(twipsRect(120, 720, 8775, 4695));
}

void MainWindow::load() {
  if (const std::optional<QString> unusable = live_->loadAtStartUp())
    services_.messages.show(this, MessageIcon::Exclamation, kProductName, *unusable);
  liveSearchAction->setChecked(live_->isOn());
  proxy_.loadAtStartUp();
  // The window is hidden, so the resizes of recordLayout and of the start size below reach it as
  // one resize when it is shown, which the layout's skip flag swallows.
  layoutObject().recordLayout(*layoutWindow_);
  for (SearchPage* page : pages_) page->showBlankPageAtStartUp();
  setOuterSizeTwips(9120, 6510);
  addToolbarButtons();
  for (SearchPage* page : pages_) page->setColumnWidthsAtStartUp();
  for (SearchPage* page : pages_) page->fillChoicesAtStartUp();
  // Every designed text whole at the start size: the few that the design font does not fit
  // take a smaller one.
  layoutWindow_->fitDesignedTexts();

  tabStrip->tabs()->setCurrentIndex(0);
  showPageOfTag(QStringLiteral("1"));
  statusPanels->showSearchNoteOf(pages_.front());
  // The keywords are what a user types first.
  pages_.front()->setFocus();
}

void MainWindow::addToolbarButtons() {
  const std::array<QString, 6> images = {
      QStringLiteral("proxy.png"), QStringLiteral("stop.png"),    QStringLiteral("help.png"),
      QStringLiteral("email.png"), QStringLiteral("webpage.png"), QStringLiteral("about.png")};
  toolbar->addSeparator();
  toolbar->addAction(toolbarImage(images[0]), QStringLiteral("Configure Proxy"), this,
                     [this] { showProxyDialog(); });
  toolbar->addSeparator();
  toolbar->addAction(toolbarImage(images[1]), QStringLiteral("Stop Current Search"), this,
                     [this] { stopCommand(); });
  toolbar->addSeparator();
  // The help button opens the help, as the menu's Contents does.
  toolbar->addAction(toolbarImage(images[2]), QStringLiteral("Help"), this,
                     [this] { openHelpSite(); });
  toolbar->addAction(toolbarImage(images[3]), QStringLiteral("E-mail Author"), this,
                     [this] { openEmailAuthor(); });
  toolbar->addAction(toolbarImage(images[4]), QStringLiteral("Webpage"), this,
                     [this] { openHomePage(); });
  toolbar->addAction(toolbarImage(images[5]), QStringLiteral("About Netskim"), this,
                     [this] { showAboutBox(true); });
}

SearchPage* MainWindow::pageOfTag(const QString& tag) const {
  bool isNumber = false;
  const int number = tag.toInt(&isNumber);
  if (!isNumber || number < 1 || number > static_cast<int>(pages_.size())) return nullptr;
  return pages_[static_cast<size_t>(number - 1)];
}

void MainWindow::showPageOfTag(const QString& tag) {
  SearchPage* shown = pageOfTag(tag);
  if (!shown) return;
  for (SearchPage* page : pages_) page->setVisible(page == shown);
}

void MainWindow::stopCommand() {
  SearchPage* page = pageOfTag(tabStrip->selectedTag());
  if (!page || !page->stop()) return;
  services_.messages.show(this, MessageIcon::Critical, kProductName,
                          QStringLiteral("User cancel the operation"));
}

double MainWindow::outerWidthTwips() const { return pixelsToTwips(width()) + kFrameWidthTwips; }

double MainWindow::outerHeightTwips() const {
  return pixelsToTwips(height() - menuBar()->sizeHint().height()) + kFrameHeightTwips;
}

void MainWindow::setOuterSizeTwips(double width, double height) {
  const int menuHeight = menuBar()->sizeHint().height();
  resize(twipsToPixels(width - kFrameWidthTwips),
         twipsToPixels(height - kFrameHeightTwips) + menuHeight);
}

void MainWindow::openHelpSite() {
  openHelp(services_.urls, services_.messages, this, services_.endpoints.helpSite,
           services_.helpPageLocations);
}

void MainWindow::openEmailAuthor() {
  openOwnAddress(services_.urls, services_.messages, this,
                 QStringLiteral("mailto:") + QString::fromLatin1(services_.endpoints.authorEmail));
}

void MainWindow::openHomePage() {
  openOwnAddress(services_.urls, services_.messages, this,
                 QString::fromLatin1(services_.endpoints.homePage));
}

void MainWindow::showProxyDialog() {
  ProxyDialog dialog(services_.settingsDirectory, services_.messages,
                     [this](bool enabled) { proxy_.setEnabled(enabled); }, this);
  dialog.exec();
}

void MainWindow::showLiveSearchDialog() {
  // The entry's check mark says whether live search is on, not that it was chosen.
  liveSearchAction->setChecked(live_->isOn());
  LiveSearchDialog dialog(*live_, services_.messages, this);
  dialog.exec();
  liveSearchAction->setChecked(live_->isOn());
}

void MainWindow::showAboutBox(bool ownedByWindow) {
  AboutBox box(services_, ownedByWindow ? this : nullptr,
               thisSystemReport(services_.settingsDirectory, services_.pagesDirectory,
                                live_->isOn() ? live_->instance().toString() : QString()));
  box.exec();
}

ChangeSize& MainWindow::layoutObject() {
  if (!layout_) {
    layoutWindow_ = std::make_unique<MainWindowLayout>(*this);
    layout_ = std::make_unique<ChangeSize>();
  }
  return *layout_;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (built_) layoutObject().resize(*layoutWindow_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // A place that cannot be kept costs the next start only its designed size.
  saveWindowPlace(*this, services_.settingsDirectory);
  if (onClosed) onClosed();
}

}  // namespace netskim

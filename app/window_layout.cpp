#include "app/window_layout.h"

#include "app/main_window.h"
#include "app/status_panels.h"
#include "app/tab_strip.h"
#include "app/twips.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page/page_check_page.h"
#include "search/web/web_search_page.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolBar>
#include <QTreeWidget>

#include <initializer_list>

namespace netskim {
namespace {

QRect screenArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

std::optional<double> WidgetLayoutControl::get(LayoutProperty property) const {
  if (widget_ == nullptr) return std::nullopt;
  const QRect box = widget_->geometry();
  switch (property) {
    case LayoutProperty::Top: return pixelsToTwips(box.y());
    case LayoutProperty::Left: return pixelsToTwips(box.x());
    case LayoutProperty::Height: return pixelsToTwips(box.height());
    case LayoutProperty::Width: return pixelsToTwips(box.width());
    case LayoutProperty::FontSize: {
      // A font sized in pixels has no point size to give.
      const double points = widget_->font().pointSizeF();
      if (points <= 0) return std::nullopt;
      return points;
    }
    default: return std::nullopt;
  }
}

bool WidgetLayoutControl::set(LayoutProperty property, int value) {
  if (widget_ == nullptr) return false;
  QRect box = widget_->geometry();
  const int pixels = twipsToPixels(value);
  switch (property) {
    case LayoutProperty::Top: box.moveTop(pixels); break;
    case LayoutProperty::Left: box.moveLeft(pixels); break;
    case LayoutProperty::Height:
      if (pixels < 0) return false;
      box.setHeight(pixels);
      break;
    case LayoutProperty::Width:
      if (pixels < 0) return false;
      box.setWidth(pixels);
      break;
    case LayoutProperty::FontSize: {
      if (value <= 0) return false;
      QFont font = widget_->font();
      font.setPointSize(value);
      widget_->setFont(font);
      return true;
    }
    default: return false;
  }
  widget_->setGeometry(box);
  return true;
}

MainWindowLayout::MainWindowLayout(MainWindow& window) : window_(window) {
  const WebSearchPage& sti = *window.STI;
  const PageCheckPage& sps = *window.SPS;
  const ImageSearchPage& img = *window.IMG;
  const DownloadSearchPage& sfd = *window.SFD;
  const FileSearchPage& sfs = *window.SFS;
  // Every control of the window, each page followed by its own controls.
  const std::initializer_list<QWidget*> widgets = {
      window.Toolbar1, window.TabStrip1,
      window.STI, sti.Label1, sti.Text1, sti.Command1, sti.Label2, sti.Label3, sti.Label4,
      sti.Label5, sti.ListView1, sti.Slider1,
      window.SPS, sps.Label6, sps.Text4, sps.Label7, sps.Text5, sps.Combo1, sps.Command2,
      sps.ListView2,
      window.IMG, img.Label8, img.Text7, img.Command3, img.Label9, img.Label11, img.Label10,
      img.Label12, img.IMGViewer->widget(), img.Slider2,
      window.SFD, sfd.Label13, sfd.Text10, sfd.Command4, sfd.Label14, sfd.Label15,
      sfd.ListView3, sfd.Slider3,
      window.SFS, sfs.Label16, sfs.Text11, sfs.Command5, sfs.ListView4, sfs.Slider4,
      window.StatusBar1};
  controls_.reserve(widgets.size());
  for (QWidget* widget : widgets) controls_.emplace_back(widget);
}

double MainWindowLayout::height() const { return window_.outerHeightTwips(); }
double MainWindowLayout::width() const { return window_.outerWidthTwips(); }

void MainWindowLayout::setHeight(double twips) {
  window_.setOuterSizeTwips(window_.outerWidthTwips(), twips);
}

void MainWindowLayout::setWidth(double twips) {
  window_.setOuterSizeTwips(twips, window_.outerHeightTwips());
}

bool MainWindowLayout::isMaximised() const { return window_.isMaximized(); }

double MainWindowLayout::screenHeight() const {
  return pixelsToTwips(screenArea(window_).height());
}

double MainWindowLayout::screenWidth() const {
  return pixelsToTwips(screenArea(window_).width());
}

LayoutControl* MainWindowLayout::control(int index) {
  if (index < 0 || index >= controlCount()) return nullptr;
  return &controls_[static_cast<std::size_t>(index)];
}

}  // namespace netskim

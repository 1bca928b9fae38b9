#include "app/window_layout.h"

#include "app/fitted_font.h"
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "search/search_page.h"
#include "ui/status_panels.h"
#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>

namespace netskim {
namespace {

// The whole screen, not only the part that panels leave free.
QRect screenArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect();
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
  if (widget_ == nullptr || placement_ == Placement::Docked) return false;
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
    case LayoutProperty::FontSize:
      if (value <= 0) return false;
      // Written after the control's box, so the fit is measured against its new place.
      setFittedFontSize(*widget_, value);
      return true;
    default: return false;
  }
  const int widthBefore = widget_->width();
  widget_->setGeometry(box);
  if (property == LayoutProperty::Width) scaleColumns(widthBefore);
  return true;
}

void WidgetLayoutControl::fitDesignedText() {
  if (widget_ == nullptr || placement_ == Placement::Docked || designedTextFits(*widget_))
    return;
  setFittedFontSize(*widget_, widget_->font().pointSizeF());
}

void WidgetLayoutControl::scaleColumns(int widthBefore) {
  auto* list = qobject_cast<QTreeWidget*>(widget_.data());
  if (list == nullptr) return;
  std::vector<int> columns;
  for (int column = 0; column < list->columnCount(); ++column)
    columns.push_back(list->columnWidth(column));
  if (columns != writtenColumns_) {
    referenceColumns_ = columns;
    referenceListWidth_ = widthBefore;
  }
  if (referenceListWidth_ <= 0) return;
  const double ratio = static_cast<double>(list->width()) / referenceListWidth_;
  writtenColumns_.clear();
  for (int column = 0; column < list->columnCount(); ++column) {
    const auto width = static_cast<int>(
        std::lround(referenceColumns_[static_cast<std::size_t>(column)] * ratio));
    list->setColumnWidth(column, width);
    writtenColumns_.push_back(list->columnWidth(column));
  }
}

MainWindowLayout::MainWindowLayout(MainWindow& window) : window_(window) {
  using enum WidgetLayoutControl::Placement;
  controls_.emplace_back(window.toolbar, Docked);
  controls_.emplace_back(window.tabStrip, Free);
  for (SearchPage* page : window.pages()) {
    controls_.emplace_back(page, Free);
    for (QWidget* control : page->layoutControls()) controls_.emplace_back(control, Free);
  }
  controls_.emplace_back(window.statusPanels, Docked);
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

void MainWindowLayout::fitDesignedTexts() {
  for (WidgetLayoutControl& control : controls_) control.fitDesignedText();
}

LayoutControl* MainWindowLayout::control(int index) {
  if (index < 0 || index >= controlCount()) return nullptr;
  return &controls_[static_cast<std::size_t>(index)];
}

}  // namespace netskim

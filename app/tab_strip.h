#pragma once

#include <QTabBar>
#include <QWidget>

#include <functional>

namespace netskim {

// The tab strip: a row of tabs over a framed area in which the pages stand. Each tab
// carries its page number as a text tag, "1" for the first of the tab list. The row takes the
// height its font needs, and each caption shows whole: nothing is elided.
class TabStrip : public QWidget {
 public:
  // `tabRowShare`: the share of the strip's height above the pages, which stand in front of
  // the rest of it; the tab row has to fit there.
  TabStrip(QWidget* parent, double tabRowShare);
  QTabBar* tabs() const { return tabs_; }
  void addTab(const QString& caption, const QString& tag);
  // The tag of the selected tab, or the empty text when none is selected.
  QString selectedTag() const;
  // Whether every caption shows whole at the strip's font: the tabs side by side within the
  // strip's width, the row within its share of the strip's height.
  bool captionsFit() const;
  // Called with a tab's index each time the pointer comes over that tab.
  void onPointerOverTab(std::function<void(int index)> handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The row along the top, as high as its tabs at the current font.
  void placeTabRow();

  QTabBar* tabs_;
  double tabRowShare_;
  std::function<void(int index)> pointerOverTab_;
  int tabUnderPointer_ = -1;
};

}  // namespace netskim

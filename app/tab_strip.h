#pragma once

#include <QTabBar>
#include <QWidget>

namespace netskim {

// The tab strip: a row of tabs over a framed area in which the pages stand. Each tab
// carries its page number as a text tag, "1" to "5".
class TabStrip : public QWidget {
 public:
  explicit TabStrip(QWidget* parent);
  QTabBar* tabs() const { return tabs_; }
  void addTab(const QString& caption, const QString& tag);
  // The tag of the selected tab, or the empty text when none is selected.
  QString selectedTag() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* tabs_;
};

}  // namespace netskim

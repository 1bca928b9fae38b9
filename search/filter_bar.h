#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace netskim {

// The filter box of a result list, shown along the list's bottom edge: "Filter:", the box
// and the count of the rows it lets through. Esc in the box is the list's to take (it clears
// the filter and hides the box, where Esc elsewhere stops a search); Enter and Down give the
// keyboard back to the rows.
//
// Its controls, by the names the tests know them by:
//   FilterLabel, FilterBox  "Filter:" and the filter's text
//   FilterCount             "N of M shown" while the box holds a text
class FilterBar : public QWidget {
 public:
  explicit FilterBar(QWidget* page);

  QLineEdit* box() const { return box_; }
  void showCount(const QString& text);

  std::function<void()> onEscape;
  std::function<void()> onLeave;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* box_;
  QLabel* count_;
};

}  // namespace netskim

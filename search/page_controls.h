#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeWidget;
class QWidget;

namespace netskim {

struct TwipsBox {
  int left, top, width, height;
};

// Controls of a tab page, each named as the program names it and placed in twips.
QLabel* addLabel(QWidget* page, const char* name, const QString& text, TwipsBox box);
QLineEdit* addEntryBox(QWidget* page, const char* name, QLabel* label, TwipsBox box);
QPushButton* addButton(QWidget* page, const char* name, const QString& caption, TwipsBox box);
QComboBox* addDropDownList(QWidget* page, const char* name, TwipsBox box);
// A report-style list with the given column captions and widths (twips); several rows
// may be selected.
QTreeWidget* addReportList(QWidget* page, const char* name, const QStringList& columns,
                           std::initializer_list<int> columnWidths, TwipsBox box);
QSlider* addPageSlider(QWidget* page, const char* name, TwipsBox box);

void setColumnWidthTwips(QTreeWidget* list, int column, double twips);

}  // namespace netskim

#pragma once

#include "app/twips.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeWidget;
class QWidget;

namespace netskim {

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

// Runs `open` on a double-click anywhere in the list (on a row or below the rows), and on
// Enter while the list has the focus, the keyboard's way to the same command.
void onListOpen(QTreeWidget* list, std::function<void()> open);

}  // namespace netskim
